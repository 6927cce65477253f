// The balance report's pieces: the races it asks for, a worker's answer read into a row, the CSV and
// the PNG.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include <CLI/CLI.hpp>

#include "app/BalanceCommand.h"
#include "engine/net/Picture.h"
#include "tests/support/TempDir.h"

namespace pm::app {
namespace {

BalanceRequest TwoLevels() {
    BalanceRequest r;
    r.runs = 2;
    r.modes = {"dirt"};
    r.levels = {1, 2};
    r.bikes = {1, 3};
    return r;
}

TEST(BalanceRaces, EveryLevelBikeAndSeedOnceAtTheAverageSkill) {
    EXPECT_EQ(BalanceRaces(BalanceRequest{}).size(), 2u * 12 * 4 * 20);
    const std::vector<RaceRequest> races = BalanceRaces(TwoLevels());
    ASSERT_EQ(races.size(), 8u);
    EXPECT_EQ(races[0].level, 1);
    EXPECT_EQ(races[0].bike, 1);
    EXPECT_EQ(races[0].seed, 1u);
    EXPECT_EQ(races[1].seed, 2u);
    EXPECT_EQ(races[2].bike, 3);
    EXPECT_EQ(races[7].level, 2);
    for (const RaceRequest& r : races) {
        EXPECT_DOUBLE_EQ(r.skill, kBalanceSkill);
        EXPECT_EQ(r.laps, std::nullopt);
    }
}

TEST(BalanceCommandLine, RefusesBadCountsNamingTheOption) {
    for (const auto& [args, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--runs", "0"}, "--runs: Value 0 not in range 1 to 10000"},
             {{"--levels", "13"}, "--levels: Value 13 not in range 1 to 12"},
             {{"--modes", "ice"}, "--modes: ice not in {dirt,snow}"}}) {
        BalanceRequest request;
        CLI::App cli;
        AddBalanceCommand(cli, request);
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        reversed.push_back("balance");
        std::string error;
        try {
            cli.parse(reversed);
        } catch (const CLI::ParseError& e) {
            error = e.what();
        }
        EXPECT_EQ(error, message);
    }
}

const char* kReport =
    R"({"player_place":2,"wins_level":false,"race_seconds":101.5,"wall_seconds":3.25,"startup_seconds":0.125,"realtime_factor":31.2,)"
    R"("checksum":"00000000000000ff","riders":[{"name":"MARCO","player":false,"lap_times":[30.0],"longest_stuck_s":1.5},)"
    R"({"name":"YOU","player":true,"lap_times":[34.5,33.25],"falls":1,"put_backs":2,"longest_stuck_s":0.75}]})";

TEST(BalanceRows, ReadAWorkersReportAndWriteOneCsvLineEach) {
    const RaceRequest race = BalanceRaces(TwoLevels())[1];
    const BalanceRow row = RowFromReport(race, kReport);
    ASSERT_TRUE(row.ok) << row.error;
    EXPECT_EQ(row.place, 2);
    EXPECT_FALSE(row.wins);
    EXPECT_EQ(row.playerLaps, (std::vector<double>{34.5, 33.25}));
    EXPECT_EQ(row.falls, 1);
    EXPECT_EQ(row.putBacks, 2);
    // The race's worst: any rider's, not only the player's.
    EXPECT_DOUBLE_EQ(row.longestStuck, 1.5);
    EXPECT_EQ(row.stuckRider, "MARCO");
    EXPECT_DOUBLE_EQ(row.startupSeconds, 0.125);

    const BalanceRow truncated = RowFromReport(race, std::string(kReport).substr(0, 40));
    EXPECT_FALSE(truncated.ok);
    EXPECT_NE(truncated.error.find("the worker's report is not one"), std::string::npos) << truncated.error;
    EXPECT_FALSE(RowFromReport(race, R"({"player_place":1})").ok);
    // A worker that could not ride the race says why, and the row keeps it.
    const BalanceRow refused = RowFromReport(race, R"({"error":"the race scene \"GameplaySnow\" does not load"})");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "the race scene \"GameplaySnow\" does not load");

    EXPECT_EQ(BalanceCsv({row}),
              "mode,level,bike,seed,ok,player_place,wins_level,race_seconds,lap_times,falls,put_backs,longest_stuck,"
              "stuck_rider,wall_seconds,checksum,error\n"
              "dirt,1,1,2,1,2,0,101.500,34.500;33.250,1,2,1.50,MARCO,3.250,00000000000000ff,\"\"\n");
}

std::array<int, 3> PixelAt(const Picture& picture, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * picture.width + x) * 4;
    return {picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]};
}

Picture DecodedPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const DecodedPicture decoded = DecodePicture(bytes);
    EXPECT_TRUE(decoded) << file << ": " << decoded.error;
    return decoded ? *decoded.picture : Picture{};
}

// Pixels of a box much darker than the paper: its lettering.
int DarkPixels(const Picture& picture, BalanceChartLayout::Box box) {
    int dark = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) dark += PixelAt(picture, x, y)[0] < 100;
    return dark;
}

TEST(BalancePng, DecodesWithALetteredCellPerLevelAndBikeColouredByWinRate) {
    const BalanceRequest request = TwoLevels();
    std::vector<BalanceRow> rows;
    for (const RaceRequest& race : BalanceRaces(request)) {
        BalanceRow row = RowFromReport(race, kReport);
        row.wins = race.level == 1;  // level 1 always won, level 2 never
        rows.push_back(row);
    }
    testing::TempDir dir;
    WriteBalancePng(rows, request, dir / "balance.png");
    const Picture picture = DecodedPng(dir / "balance.png");
    const BalanceChartLayout layout(request);
    ASSERT_EQ(picture.width, layout.width);
    ASSERT_EQ(picture.height, layout.height);
    const auto corner = [&](BalanceChartLayout::Box b) { return PixelAt(picture, b.x + 1, b.y + 1); };
    EXPECT_EQ(corner(layout.Cell(0, 0, 0)), (std::array<int, 3>{40, 200, 40}));  // level 1, bike 1: all won
    EXPECT_EQ(corner(layout.Cell(0, 1, 1)), (std::array<int, 3>{220, 40, 40}));  // level 2, bike 3: none won
    // Each cell carries its rate in letters, each row its level number, each column its bike.
    for (size_t level = 0; level < 2; ++level)
        for (size_t bike = 0; bike < 2; ++bike) EXPECT_GT(DarkPixels(picture, layout.Cell(0, level, bike)), 10);
    const BalanceChartLayout::Box row = layout.Cell(0, 1, 0);
    EXPECT_GT(DarkPixels(picture, {row.x - BalanceChartLayout::kRowLabelWidth, row.y, BalanceChartLayout::kRowLabelWidth, row.height}), 5);
    const BalanceChartLayout::Box top = layout.Cell(0, 0, 1);
    EXPECT_GT(DarkPixels(picture, {top.x, top.y - BalanceChartLayout::kHeaderHeight, top.width, BalanceChartLayout::kHeaderHeight}), 10);
    // The legend's scale runs from the red of no wins to the green of all.
    const BalanceChartLayout::Box legend = layout.Legend();
    EXPECT_EQ(PixelAt(picture, legend.x, legend.y + 2), (std::array<int, 3>{220, 40, 40}));
    EXPECT_EQ(PixelAt(picture, legend.x + legend.width - 1, legend.y + 2), (std::array<int, 3>{40, 200, 40}));

    // The lap-time bar spans 33.25 .. 34.5 s on a scale to the longest lap (34.5 s at the strip's
    // right edge); the median, 34.5 s, is a dark tick at its end.
    const BalanceChartLayout::Box strip = layout.Strip(0, 0);
    const int middle = strip.y + strip.height / 2;
    const auto at = [&](double lap) { return strip.x + static_cast<int>(lap / 34.5 * (strip.width - 1)); };
    EXPECT_EQ(PixelAt(picture, at(33.25), middle), (std::array<int, 3>{70, 110, 190}));
    EXPECT_EQ(PixelAt(picture, at(34.5) - 1, middle), (std::array<int, 3>{70, 110, 190}));
    EXPECT_EQ(PixelAt(picture, at(34.5), strip.y + 3), (std::array<int, 3>{20, 20, 20}));
    EXPECT_EQ(PixelAt(picture, at(33.25) - 2, middle), (std::array<int, 3>{250, 250, 250}));
}

// The whole command on two short races: its worker processes, the CSV in the races' order and the
// chart.
TEST(BalanceRun, RidesTwoLevelsIntoACsvWithTheirRowsAndAPngThatDecodes) {
    testing::TempDir dir;
    BalanceRequest request;
    request.runs = 1;
    request.jobs = 2;
    request.modes = {"dirt"};
    request.levels = {2, 1};
    request.bikes = {1};
    request.laps = 1;
    request.out = dir.Path();
    request.worker = PM_POWDERMUD_EXE;
    ASSERT_EQ(RunBalanceCommand(request), 0);

    std::ifstream csv(dir / "balance.csv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + "\n", BalanceCsvHeader());
    // mode, level, bike, seed, ok, then a place from 1 to 6.
    EXPECT_THAT(lines[1], ::testing::MatchesRegex("dirt,2,1,1,1,[1-6],[01],.*"));
    EXPECT_THAT(lines[2], ::testing::MatchesRegex("dirt,1,1,1,1,[1-6],[01],.*"));
    EXPECT_FALSE(std::filesystem::exists(dir / "balance.csv.part"));

    const Picture picture = DecodedPng(dir / "balance.png");
    EXPECT_EQ(picture.width, BalanceChartLayout(request).width);
    EXPECT_EQ(picture.height, BalanceChartLayout(request).height);
}

// A worker that dies fails its race, not the run: the next race starts another, and the run ends
// with the failures in the CSV and a failing exit code.
TEST(BalanceRun, AWorkerThatDiesFailsItsRaceAndTheNextStartsAnother) {
    testing::TempDir dir;
    BalanceRequest request;
    request.runs = 2;
    request.jobs = 1;
    request.modes = {"dirt"};
    request.levels = {1};
    request.bikes = {1};
    request.out = dir.Path();
    request.worker = "/bin/false";
    EXPECT_EQ(RunBalanceCommand(request), 1);

    std::ifstream csv(dir / "balance.csv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_THAT(lines[i], ::testing::MatchesRegex("dirt,1,1,[12],0,.*\"the worker ended with status 256\"")) << lines[i];
}

}  // namespace
}  // namespace pm::app
