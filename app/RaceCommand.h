#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/race/RaceReplay.h"
#include "game/world/Backends.h"

namespace CLI {
class App;
}
namespace pm::game {
class World;
}

namespace pm::app {

// One headless race, as `powdermud race` asks for it.
struct RaceRequest {
    std::string mode = "dirt";  // dirt or snow
    int level = 1;              // 1..12
    int bike = 1;               // the garage bike, 1..4
    std::uint64_t seed = 1;     // every random draw of the race follows from it
    double skill = 0.6;         // the autopilot's, 0..1
    bool autopilot = true;      // false: a replay of a race ridden by hand
    std::optional<int> laps;    // instead of the level's
    bool json = false;
    // --set KEY=VALUE of the command line (race.record), and the data folder a kept replay goes to.
    std::vector<std::string> settings;
    std::filesystem::path dataFolder;
};

// Adds the `race` subcommand to `cli`, filling `request` as it parses.
CLI::App& AddRaceCommand(CLI::App& cli, RaceRequest& request);

struct RiderResult {
    std::string name;
    bool player = false;
    int place = 0;  // 1-based: finishers in finishing order, then the rest by how far they got
    bool finished = false;
    double time = 0;               // game seconds from the go to the line; 0 when not finished
    std::vector<double> laps;      // game seconds of each completed lap
    double topSpeed = 0;           // km/h
    int falls = 0;                 // times the bike went down
    int putBacks = 0;  // recoveries: a computer rider put back on the road by its driver; the player's bike backed off by
                       // the autopilot or put back after a crash
    double longestStuck = 0;  // game seconds: the longest the rider went without getting kStuckProgress further on
};

// How far along the track (m) a rider must get on to count as riding, not stuck.
inline constexpr double kStuckProgress = 2;

struct RaceReport {
    RaceRequest request;
    int laps = 0;
    std::vector<RiderResult> riders;  // by place
    int playerPlace = 0;
    bool winsLevel = false;
    double raceSeconds = 0;       // game seconds from the go to the end of the run
    double simulatedSeconds = 0;  // game seconds of the whole run, the start's count-down included
    double wallSeconds = 0;       // of the whole run: the world's start-up and the scene's build included
    double startupSeconds = 0;    // wall seconds of that start-up: the world, the scene's build and its first frame
    double realtimeFactor = 0;    // simulated / wall seconds
    std::uint64_t checksum = 0;   // the physics world's, at the end
    game::RaceReplay replay;      // the race as ridden: its recording, or the replay played back
    std::filesystem::path keptAs;  // where the replay was written (race.record); empty if not
    // A playback's checks of the world that held, and where it went another way (empty: it did not).
    int checksHeld = 0;
    std::string divergence;
};

// The rules' verdict: only first place at the line wins the level.
bool WinsLevel(int place);
// The 1-based place of `rider` in a finishing order; 0 when it did not finish.
int PlaceIn(const std::vector<std::string>& finishingOrder, const std::string& rider);

// Rides the race in a fresh world of its own (a temporary data folder, removed afterwards) with the
// autopilot on the player's bike, recording it; with `race.record` among its settings the replay is
// written to the data folder's replays/. Throws std::runtime_error naming what failed.
RaceReport RideRace(const RaceRequest& request);

// How a playback is shown: headless by default; a window with a hook before each frame, which gets
// the frame's real time and returns false to stop (the window closed).
struct ReplayView {
    game::Screen screen = game::Screen::None;
    std::function<void(game::World&)> afterLoad;
    std::function<bool(game::World&, int64_t frameMicros)> beforeFrame;
};

// Plays `replay` back in a fresh world of its own, its log driving the player's bike and its frame
// times the clock, and reports it as RideRace does. Throws std::runtime_error naming what failed.
RaceReport ReplayRace(const game::RaceReplay& replay, const ReplayView& view = {});

std::string ReportText(const RaceReport& report);
nlohmann::json ReportJson(const RaceReport& report);

// The subcommand's body: the race, then its report on standard output; the exit code.
int RunRaceCommand(const RaceRequest& request);

// `race-worker`: rides races one after another in this process, each named by a line of `race`'s
// options on `in`, and answers each with a line on `out`: its JSON report, or {"error": WHAT} for a
// line that names no race or a race that failed. Ends at the end of `in`; the exit code.
CLI::App& AddRaceWorkerCommand(CLI::App& cli);
int RunRaceWorker(std::FILE* in, std::FILE* out);

}  // namespace pm::app
