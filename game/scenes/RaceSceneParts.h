#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/tracks/Track.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackParams.h"

namespace pm {
class Engine;
class Object;
namespace ui {
class Text;
}
namespace racepos {
class RaceTrack;
}
namespace vehicle {
class WaypointContainer;
}
}  // namespace pm

namespace pm::game {

class Game_Controller;
class GamePlayScript;

// A race scene is built in steps, one file each, in the order of the declarations below. Each step
// fills in the parts it makes; the later steps wire their behaviours to the earlier steps' parts.
// Only the chosen level is built in full: the other levels' track sets, start points and rider
// groups are there (inactive, as the race set-up expects them) but empty.
struct RaceSceneParts {
    Engine& engine;
    tracks::TrackMode mode;
    int level;    // 1..12, the level built (RaceLevel())
    std::uint64_t seed = 0;  // the race's (BeginRaceSeed())
    int quality;  // the stored graphics quality level
    std::shared_ptr<const tracks::Track> track;  // the built level's track

    // BuildRaceTracks (RaceTrackContent.cpp): the levels' track sets and start points, the sky, the
    // light, the race track the riders' positions are measured on, and its gates.
    std::array<Object*, tracks::kLevelCount> lPlay{};
    std::array<Object*, tracks::kLevelCount> levelPositions{};
    racepos::RaceTrack* raceTrack = nullptr;
    Object* startLine = nullptr;          // the start/finish gate, a trigger across the road
    std::vector<Object*> checkpoints{};     // trigger gates across the road, in riding order
    std::vector<Object*> failZones{};      // triggers below the drops
    vehicle::WaypointContainer* waypoints = nullptr;  // the computer riders' path (and the autopilot's)
    float drawDistance = 600;  // metres, from the quality level: every camera's far plane and the fog's end

    // BuildRaceRiders (RaceRiders.cpp): the player's bike and rider, the free-standing winner, the
    // computer riders of each level, the race camera and Game_Controller.
    std::array<Object*, tracks::kLevelCount> AIBikesParent{};
    Object* player = nullptr;
    Object* biker = nullptr;
    Object* dummyBiker = nullptr;
    Object* mainCamera = nullptr;
    std::vector<Object*> computerRiders{};  // of the built level, in grid order
    std::vector<Object*> positionMarkers{};  // one over each rider, the player's first
    Game_Controller* gameController = nullptr;

    // BuildRaceUi (RaceUi.cpp): the race UI canvas, its panels and texts, the sound holder and
    // GamePlayScript.
    Object* canvas = nullptr;
    GamePlayScript* gamePlayScript = nullptr;
    Object* lapsText = nullptr;              // the lap display (its text, "2/1"), hidden until the start
    Object* positionText = nullptr;          // the position display, hidden until the start
    std::vector<ui::Text*> positionsText{};   // the finishing names list, one line per place

    // BuildRaceControls (RaceControls.cpp): the driving controls "Gas", "Brake", "Left" and "Right"
    // (hidden until the start shows them), the keyboard, gamepad and autopilot that press them, and
    // the pause keys; it sets gamePlayScript->mobileControls and finds the UI's "BtnPause" and
    // "BtnResume" buttons under `canvas`.
    Object* mobileControls = nullptr;

    // BuildRaceRules (RaceRulesContent.cpp): laps, positions, the finish and the results list.

    // BuildRaceStart (RaceStartContent.cpp): the count-down and its cameras.
    Object* countDown = nullptr;

    // BuildRacePhotoAndHints (RacePhotoAndHints.cpp): the result photo's canvas and the tutorial hints.
};

void BuildRaceTracks(RaceSceneParts& parts);
void BuildRaceRiders(RaceSceneParts& parts);
void BuildRaceUi(RaceSceneParts& parts);
void BuildRaceControls(RaceSceneParts& parts);
void BuildRaceRules(RaceSceneParts& parts);
void BuildRaceStart(RaceSceneParts& parts);
void BuildRacePhotoAndHints(RaceSceneParts& parts);

}  // namespace pm::game
