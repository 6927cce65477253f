#pragma once
#include <array>
#include <memory>

#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/PlayscreenTracks.h"

namespace pm {
class Engine;
class Object;
}  // namespace pm

namespace pm::game {

class play;

// "playscreen" is built in steps, one file each, in the order below; each step fills in its parts
// and wires its objects into the controller `play`. Only the level's track is built in full: the
// other two track objects are there, inactive, with their map cameras.
struct PlayscreenParts {
    int level;        // 1..10
    int trackNumber;  // 1..3: the level's track
    const tracks::PlayscreenLayout& layout;
    // The race pieces shared with the main flow's race: the track, the player, the waypoints, the
    // driving controls under `canvas` (here the 2D camera's object).
    RaceSceneParts race;
    play* controller = nullptr;

    // BuildPlayscreenCourse (PlayscreenCourse.cpp): the three track objects with their map cameras,
    // the level's track content and path, sky and sun, the finish triggers, the obstacle sets.
    std::array<Object*, tracks::kPlayscreenTracks> trackSets{};

    // BuildPlayscreenRiders (PlayscreenRiders.cpp): the player's bike and its cameras, the race camera,
    // the nine computer riders.

    // BuildPlayscreenScreens (PlayscreenScreens.cpp): the 2D camera, its screens, the count-down, the
    // sounds, the place badges, the fade and the story texts; then the driving controls.
};

void BuildPlayscreenCourse(PlayscreenParts& parts);
void BuildPlayscreenRiders(PlayscreenParts& parts);
void BuildPlayscreenScreens(PlayscreenParts& parts);

// Layers of the map: the markers only the map cameras draw.
inline constexpr int kMapMarkerLayer = 11;

}  // namespace pm::game
