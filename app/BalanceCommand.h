#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "app/RaceCommand.h"

namespace CLI {
class App;
}

namespace pm::app {

// The autopilot's skill of the balance report: an average player, neither the best nor a beginner.
inline constexpr double kBalanceSkill = 0.6;

struct BalanceRequest {
    int runs = 20;                           // seeds per level and bike
    int jobs = 0;                            // worker processes; 0: one per core
    std::vector<std::string> modes{"dirt", "snow"};
    std::vector<int> levels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<int> bikes{1, 2, 3, 4};
    std::filesystem::path out = ".";         // where balance.csv and balance.png go
};

CLI::App& AddBalanceCommand(CLI::App& cli, BalanceRequest& request);

// One race of the report, as its worker answered.
struct BalanceRow {
    RaceRequest race;
    bool ok = false;        // the worker rode the race and answered a report
    std::string error;      // else what went wrong
    int place = 0;
    bool wins = false;
    double raceSeconds = 0, wallSeconds = 0;
    std::vector<double> playerLaps;
    int falls = 0, putBacks = 0;
    std::string checksum;
};

// Every race the request asks for, in a fixed order: mode, level, bike, then seed 1..runs.
std::vector<RaceRequest> BalanceRaces(const BalanceRequest& request);
// A row from a worker's JSON report (or its failure).
BalanceRow RowFromReport(const RaceRequest& race, const std::string& json);
std::string BalanceCsv(const std::vector<BalanceRow>& rows);
// The heat map of win rate (rows: dirt then snow levels; columns: bikes) beside the spread of the
// player's lap times per level, as a PNG. Throws naming the file when it cannot be written.
void WriteBalancePng(const std::vector<BalanceRow>& rows, const BalanceRequest& request, const std::filesystem::path& file);
std::string BalanceSummary(const std::vector<BalanceRow>& rows, double wallSeconds);

int RunBalanceCommand(const BalanceRequest& request);

}  // namespace pm::app
