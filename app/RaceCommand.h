#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace CLI {
class App;
}

namespace pm::app {

// One headless race, as `powdermud race` asks for it.
struct RaceRequest {
    std::string mode = "dirt";  // dirt or snow
    int level = 1;              // 1..12
    int bike = 1;               // the garage bike, 1..4
    std::uint64_t seed = 1;     // every random draw of the race follows from it
    double skill = 0.6;         // the autopilot's, 0..1
    std::optional<int> laps;    // instead of the level's
    bool json = false;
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
    int putBacks = 0;  // recoveries: a computer rider put back on the road by its driver, the autopilot's back-offs
};

struct RaceReport {
    RaceRequest request;
    int laps = 0;
    std::vector<RiderResult> riders;  // by place
    int playerPlace = 0;
    bool winsLevel = false;
    double raceSeconds = 0;       // game seconds from the go to the end of the run
    double simulatedSeconds = 0;  // game seconds of the whole run, the start's count-down included
    double wallSeconds = 0;       // of the whole run: the world's start-up and the scene's build included
    double realtimeFactor = 0;    // simulated / wall seconds
    std::uint64_t checksum = 0;   // the physics world's, at the end
};

// The rules' verdict: only first place at the line wins the level.
bool WinsLevel(int place);
// The 1-based place of `rider` in a finishing order; 0 when it did not finish.
int PlaceIn(const std::vector<std::string>& finishingOrder, const std::string& rider);

// Rides the race in a fresh world of its own (a temporary data folder, removed afterwards) with the
// autopilot on the player's bike. Throws std::runtime_error naming what failed.
RaceReport RideRace(const RaceRequest& request);

std::string ReportText(const RaceReport& report);
nlohmann::json ReportJson(const RaceReport& report);

// The subcommand's body: the race, then its report on standard output; the exit code.
int RunRaceCommand(const RaceRequest& request);

}  // namespace pm::app
