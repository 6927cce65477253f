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

// A fall of weather in front of the race camera and how it comes and goes: its drops (size, colour,
// how fast they leave the clouds above the view, how hard they are pulled down, how many) and the
// SnowHandler's spells.
struct WeatherFall {
    const char* name;         // the falling drops' object
    const char* handlerName;  // its SnowHandler's object
    float dropSize;           // m
    glm::vec4 colour;
    float speed;    // m/s out of the cloud
    float spreadDegrees;  // half-angle of the cone pointing down they leave it in
    float gravity;  // m/s² after
    float lifetime;  // s
    float rate;     // drops a second from each cloud
    int maxDrops;   // alive at once from each cloud
    float enableMinTime, enableMaxTime, disableMinTime, disableMaxTime;  // s, as SnowHandler's
};

// Slow, large white flakes on the snow tracks.
inline constexpr WeatherFall kSnowfall{"Snowfall", "SnowHandler", 0.09f, {1, 1, 1, 0.9f}, 3, 80, 1.2f, 3.5f, 60, 220, 2, 15, 20, 60};
// A light shower of small, fast, faint grey-blue drops on some dirt tracks.
inline constexpr WeatherFall kShower{"Shower", "ShowerHandler", 0.035f, {0.75f, 0.8f, 0.9f, 0.55f}, 9, 25, 9.8f, 0.9f, 90, 90, 5, 25, 25, 60};

// The weather of a mode's level: snow on every snow track, a shower on a few dirt ones (levels 3, 7
// and 10), none on the rest.
const WeatherFall* LevelWeather(tracks::TrackMode mode, int level);

// `fall` in front of `camera`, hidden until its handler first shows it.
void BuildWeather(Engine& engine, Object& camera, const WeatherFall& fall);

}  // namespace pm::game
