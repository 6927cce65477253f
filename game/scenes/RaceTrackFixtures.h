#pragma once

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

// Snow falling in front of `camera` that comes and goes (SnowHandler), for the snow tracks.
void BuildSnowfall(Engine& engine, Object& camera);

}  // namespace pm::game
