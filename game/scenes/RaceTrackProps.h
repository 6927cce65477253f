#pragma once
#include "game/tracks/Track.h"

namespace pm {
class Engine;
class Transform;
}  // namespace pm

namespace pm::game {

// The track's props with rank below `density` (0..1), under `parent` on `layer`: drawn in vertex
// colours as one mesh per square of ground (few draw calls, still culled by distance), with a simple
// collider each for the solid ones (trunks, rocks, tyre stacks, snowmen). Returns how many it placed.
int BuildRaceProps(Engine& engine, const tracks::Track& track, float density, Transform& parent, int layer);

}  // namespace pm::game
