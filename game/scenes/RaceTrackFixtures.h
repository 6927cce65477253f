#pragma once
#include <glm/glm.hpp>

#include "game/tracks/Track.h"

namespace pm {
class Engine;
class Object;
class Transform;
}  // namespace pm

namespace pm::game {

struct RaceSceneParts;

// Around the start of the built level's track, under its set: floodlights on the ground and lamps on
// masts that swing (LightHandler), and a barrel by the road that is knocked over as the race opens
// (AddingForce). Call inside the scene build, after the track's ground is made.
void BuildStartFixtures(const RaceSceneParts& parts, Transform& set);

// The ground `lateral` metres right of the centre line at `distance` along it: the terrain's height
// where the terrain reaches, else the road's (banking included).
glm::vec3 GroundBeside(const tracks::Track& track, float distance, float lateral);

// Snow falling in front of `camera` that comes and goes (SnowHandler), for the snow tracks.
void BuildSnowfall(Engine& engine, Object& camera);

}  // namespace pm::game
