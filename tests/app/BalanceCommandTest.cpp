// The balance report's pieces: the races it asks for, a worker's answer read into a row, the CSV and
// the PNG.
#include <gtest/gtest.h>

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
    R"({"player_place":2,"wins_level":false,"race_seconds":101.5,"wall_seconds":3.25,"realtime_factor":31.2,)"
    R"("checksum":"00000000000000ff","riders":[{"name":"MARCO","player":false,"lap_times":[30.0]},)"
    R"({"name":"YOU","player":true,"lap_times":[34.5,33.25],"falls":1,"put_backs":2}]})";

TEST(BalanceRows, ReadAWorkersReportAndWriteOneCsvLineEach) {
    const RaceRequest race = BalanceRaces(TwoLevels())[1];
    const BalanceRow row = RowFromReport(race, kReport);
    ASSERT_TRUE(row.ok) << row.error;
    EXPECT_EQ(row.place, 2);
    EXPECT_FALSE(row.wins);
    EXPECT_EQ(row.playerLaps, (std::vector<double>{34.5, 33.25}));
    EXPECT_EQ(row.falls, 1);
    EXPECT_EQ(row.putBacks, 2);

    const BalanceRow truncated = RowFromReport(race, std::string(kReport).substr(0, 40));
    EXPECT_FALSE(truncated.ok);
    EXPECT_NE(truncated.error.find("the worker's report is not one"), std::string::npos) << truncated.error;
    EXPECT_FALSE(RowFromReport(race, R"({"player_place":1})").ok);

    EXPECT_EQ(BalanceCsv({row}),
              "mode,level,bike,seed,ok,player_place,wins_level,race_seconds,lap_times,falls,put_backs,wall_seconds,checksum,error\n"
              "dirt,1,1,2,1,2,0,101.500,34.500;33.250,1,2,3.250,00000000000000ff,\"\"\n");
}

TEST(BalancePng, DecodesWithACellPerLevelAndBikeColouredByWinRate) {
    const BalanceRequest request = TwoLevels();
    std::vector<BalanceRow> rows;
    for (const RaceRequest& race : BalanceRaces(request)) {
        BalanceRow row = RowFromReport(race, kReport);
        row.wins = race.level == 1;  // level 1 always won, level 2 never
        rows.push_back(row);
    }
    testing::TempDir dir;
    WriteBalancePng(rows, request, dir / "balance.png");
    std::ifstream file(dir / "balance.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const DecodedPicture decoded = DecodePicture(bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    const Picture& picture = *decoded.picture;
    // Margins of 8, two bike columns of 32, a gap of 16 and the lap-time panel of 256; two rows of 16.
    EXPECT_EQ(picture.width, 8 + 2 * 32 + 16 + 256 + 8);
    EXPECT_EQ(picture.height, 8 + 2 * 16 + 8);
    const auto pixel = [&](double fx, int y) {
        const int x = static_cast<int>(fx);
        const size_t at = (static_cast<size_t>(y) * picture.width + x) * 4;
        return std::array<int, 3>{picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]};
    };
    EXPECT_EQ(pixel(20, 14), (std::array<int, 3>{40, 200, 40}));   // level 1, bike 1: all won
    EXPECT_EQ(pixel(52, 30), (std::array<int, 3>{220, 40, 40}));   // level 2, bike 3: none won
    // The lap-time bar spans 33.25 .. 34.5 s on a scale to the longest lap (34.5 s at the panel's
    // right edge); the median, 34.5 s, is a dark tick at its end.
    const int panel = 8 + 64 + 16;
    EXPECT_EQ(pixel(panel + 33.25 / 34.5 * 255, 16), (std::array<int, 3>{70, 110, 190}));
    EXPECT_EQ(pixel(panel + 254, 16), (std::array<int, 3>{70, 110, 190}));
    EXPECT_EQ(pixel(panel + 255, 10), (std::array<int, 3>{20, 20, 20}));
    EXPECT_EQ(pixel(panel + 33.25 / 34.5 * 255 - 2, 16), (std::array<int, 3>{250, 250, 250}));
}

}  // namespace
}  // namespace pm::app
