#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/RaceRiderBikes.h"
#include "packages/bike/BikeSettings.h"
#include "game/tracks/Track.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackParams.h"

namespace pm {
class Engine;
class Material;
class Object;
class Transform;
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
struct RaceQuality;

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

// The pieces the race scenes share: another race scene builds its track and riders from them.

// The ground of `track` under `set`: road, terrain, barriers, props and lamps.
void BuildTrackGround(Engine& engine, const tracks::Track& track, tracks::TrackMode mode, const RaceQuality& quality,
                      Transform& set);
// What the riders' positions along `track` are measured on: an object "RaceTrack" under `set`.
racepos::RaceTrack& BuildRaceTrackMeasure(Engine& engine, const tracks::Track& track, const std::string& name,
                                          Transform& set);
// The computer riders' path along `track` (the autopilot's too): an object "Waypoints" under `set`.
vehicle::WaypointContainer& BuildWaypointPath(Engine& engine, const tracks::Track& track, const std::string& name,
                                              Transform& set);
// How far the race's cameras see, in metres: every camera's far plane and the fog's end.
float RaceDrawDistance(tracks::TrackMode mode, const RaceQuality& quality);
// The mode's random sky, its fog closing in at `drawDistance`, and the sun.
void BuildSkyAndSun(Engine& engine, tracks::TrackMode mode, float drawDistance, const RaceQuality& quality);
// The arch over a finish line: posts `postX` metres either side of its centre and a board between
// them, "START" on its -Z face and "FINISH" on its +Z face; named `name`, at `at` under `parent`.
// Returns the board.
Object& BuildFinishArch(Engine& engine, const std::string& name, Transform& parent, glm::vec3 at, float yawDegrees,
                        float postX);

// The player's bike as the races draw it: a bike body with BikePhysics named `name`, garage bike
// `shape` (1..4) painted with `paint`, and the player's rider on it held to the grips and pegs.
struct PlayerRig {
    Object* bike = nullptr;
    Object* rider = nullptr;
    RaceBike model;
};
PlayerRig BuildPlayerBike(Engine& engine, const std::string& name, int shape, const std::shared_ptr<Material>& paint);

// Computer rider `member` of the field (a kit and paints of its own; past the field's size the
// kits repeat) on its bike under `parent` at `position`, `yawDegrees`: a VehicleController that does
// not steer yet, a ComputerDriver on `path` judging bends by `grip` at `skill`, its random stream
// seeded by `seed`, its bike turning with `maxTurn`, the rider figure and its livery. Named after the
// member.
struct ComputerRiderSetup {
    int member = 0;
    glm::vec3 position{0.0f};
    float yawDegrees = 0;
    vehicle::WaypointContainer* path = nullptr;
    float skill = 0.8f;
    float grip = 1;
    std::uint64_t seed = 1;
    bool handsOnGrips = false;  // else the race's release puts them there
    float maxTurn = bike::BikeSettings{}.maxTurn;  // its bike's turning strength
    bool putBackOffRoad = false;  // the track's barriers can shut it out of the road
};
Object& BuildComputerRider(Engine& engine, Transform& parent, const ComputerRiderSetup& setup);
// The grip a rider judges the bends of `track` by: the road's, averaged over the lap.
float AverageGrip(const tracks::Track& track);

}  // namespace pm::game
