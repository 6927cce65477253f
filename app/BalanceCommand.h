#pragma once
#include <filesystem>
#include <optional>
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
    std::optional<int> laps;                 // instead of each level's (quick passes)
    std::filesystem::path out = ".";         // where balance.csv and balance.png go
    std::filesystem::path worker = "/proc/self/exe";  // the program whose `race-worker` processes ride the races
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
    double startupSeconds = 0;  // of wallSeconds: the world's start-up, the scene's build and its first frame
    std::vector<double> playerLaps;
    int falls = 0, putBacks = 0;
    double longestStuck = 0;  // s: the longest any rider of the race went without getting on
    std::string stuckRider;   // who that was
    std::string checksum;
};

// Every race the request asks for, in a fixed order: mode, level, bike, then seed 1..runs.
std::vector<RaceRequest> BalanceRaces(const BalanceRequest& request);
// A row from a worker's JSON report (or its failure).
BalanceRow RowFromReport(const RaceRequest& race, const std::string& json);
std::string BalanceCsvHeader();
std::string BalanceCsvLine(const BalanceRow& row);
// The header and a line per row.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);

// Where the chart puts things, in pixels from its top-left corner: a block per mode, side by side,
// each with a row per level of a cell per bike (its win rate) and the strip of the level's lap times.
struct BalanceChartLayout {
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    explicit BalanceChartLayout(const BalanceRequest& request);
    Box Cell(size_t mode, size_t level, size_t bike) const;
    Box Strip(size_t mode, size_t level) const;
    Box Legend() const;  // the colour scale under the blocks
    int width = 0, height = 0;

    static constexpr int kMargin = 16, kTitleHeight = 30, kModeHeight = 24, kHeaderHeight = 20, kRowLabelWidth = 34;
    static constexpr int kCellWidth = 58, kCellHeight = 24, kStripGap = 14, kStripWidth = 190, kBlockGap = 36;
    static constexpr int kAxisHeight = 18, kLegendHeight = 48;

private:
    size_t levels_ = 0, bikes_ = 0;
};

// The heat map of win rate (a block per mode; rows: levels; columns: bikes; each cell lettered with
// its rate) beside the spread of the player's lap times per level, labelled, with a legend, as a PNG.
// Throws naming the file when it cannot be written, or the font when it cannot be read.
void WriteBalancePng(const std::vector<BalanceRow>& rows, const BalanceRequest& request, const std::filesystem::path& file);
std::string BalanceSummary(const std::vector<BalanceRow>& rows, double wallSeconds);

int RunBalanceCommand(const BalanceRequest& request);

}  // namespace pm::app
