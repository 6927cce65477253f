#pragma once
#include "game/tracks/Track.h"

namespace pm {
class Engine;
class Transform;
}  // namespace pm

namespace pm::game {

struct RaceQuality;

// The track's lamps and fires, under `parent` on `layer`: two floodlight masts over the grid with
// blinking warning lamps on top, a marshal's post with red and blue lamps taking turns before each
// jump, and burning drums (either side just past the line, then beside each jump's lip), as many as
// half the quality's particle budget keeps alight.
void BuildTrackLamps(Engine& engine, const tracks::Track& track, const RaceQuality& quality, Transform& parent, int layer);

}  // namespace pm::game
