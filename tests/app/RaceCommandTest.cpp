// The race subcommand: its command line, the rules' verdict on a finishing order, and a race ridden
// headless whose report repeats from its seed.
#include <gtest/gtest.h>

#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/RaceCommand.h"

namespace pm::app {
namespace {

// The parse of `race ARGS...`, or the message of its usage error.
struct Parsed {
    RaceRequest request;
    std::string error;
};
Parsed ParseRace(std::vector<std::string> args) {
    Parsed out;
    CLI::App cli;
    AddRaceCommand(cli, out.request);
    args.insert(args.begin(), "race");
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    try {
        cli.parse(args);
    } catch (const CLI::ParseError& e) {
        out.error = e.what();
    }
    return out;
}

const std::vector<std::string> kGood{"--mode", "snow", "--level", "12", "--bike", "4", "--seed", "18446744073709551615", "--skill", "0.25"};

TEST(RaceCommandLine, TakesEveryOption) {
    std::vector<std::string> args = kGood;
    args.insert(args.end(), {"--laps", "2", "--json"});
    const Parsed p = ParseRace(args);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.request.mode, "snow");
    EXPECT_EQ(p.request.level, 12);
    EXPECT_EQ(p.request.bike, 4);
    EXPECT_EQ(p.request.seed, UINT64_MAX);
    EXPECT_DOUBLE_EQ(p.request.skill, 0.25);
    EXPECT_EQ(p.request.laps, 2);
    EXPECT_TRUE(p.request.json);
    EXPECT_EQ(ParseRace(kGood).request.laps, std::nullopt);
}

TEST(RaceCommandLine, RefusesBadValuesNamingTheOption) {
    struct Case {
        std::string option, value, message;
    };
    const std::vector<Case> cases{
        {"--mode", "mud", "--mode: mud not in {dirt,snow}"},
        {"--level", "0", "--level: a level from 1 to 12 is expected, not \"0\""},
        {"--level", "13", "--level: a level from 1 to 12 is expected, not \"13\""},
        {"--bike", "5", "--bike: a bike from 1 to 4 is expected, not \"5\""},
        {"--seed", "-1", "--seed: a seed from 0 to 18446744073709551615 is expected, not \"-1\""},
        {"--skill", "nan", "--skill: a skill from 0 to 1 is expected, not \"nan\""},
        {"--skill", "1.5", "--skill: a skill from 0 to 1 is expected, not \"1.5\""},
        {"--laps", "0", "--laps: a lap count from 1 to 99 is expected, not \"0\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = kGood;
        const auto at = std::find(args.begin(), args.end(), c.option);
        if (at == args.end())
            args.insert(args.end(), {c.option, c.value});
        else
            *(at + 1) = c.value;
        EXPECT_EQ(ParseRace(args).error, c.message) << c.option << " " << c.value;
    }
    std::vector<std::string> noSeed = kGood;
    noSeed.erase(noSeed.begin() + 6, noSeed.begin() + 8);
    EXPECT_EQ(ParseRace(noSeed).error, "--seed is required");
}

TEST(RaceRules, OnlyFirstPlaceAtTheLineWins) {
    struct Case {
        std::vector<std::string> order;
        int place;
        bool wins;
    };
    const std::vector<Case> cases{
        {{"YOU", "MARCO", "LENA"}, 1, true},
        {{"MARCO", "YOU", "LENA"}, 2, false},
        {{"MARCO", "LENA", "DIEGO", "SOFIA", "KAITO", "YOU"}, 6, false},
        {{"MARCO", "LENA"}, 0, false},  // still riding when the race ended
        {{}, 0, false},
    };
    for (const Case& c : cases) {
        const int place = PlaceIn(c.order, "YOU");
        EXPECT_EQ(place, c.place);
        EXPECT_EQ(WinsLevel(place), c.wins) << place;
    }
}

// One lap of dirt level 1 (a few seconds): the whole race, count-down included.
RaceRequest ShortRace(std::uint64_t seed) {
    return {.mode = "dirt", .level = 1, .bike = 1, .seed = seed, .skill = 0.6, .laps = 1, .json = true};
}

TEST(RaceRide, TheSameSeedRidesTheSameRaceAndAnotherSeedAnother) {
    const RaceReport first = RideRace(ShortRace(5));
    const RaceReport again = RideRace(ShortRace(5));
    const RaceReport other = RideRace(ShortRace(6));

    EXPECT_EQ(first.checksum, again.checksum);
    EXPECT_TRUE(first.keptAs.empty()) << "kept without race.record";
    EXPECT_EQ(first.playerPlace, again.playerPlace);
    EXPECT_DOUBLE_EQ(first.raceSeconds, again.raceSeconds);
    ASSERT_EQ(first.riders.size(), again.riders.size());
    for (size_t i = 0; i < first.riders.size(); ++i) {
        EXPECT_EQ(first.riders[i].name, again.riders[i].name);
        EXPECT_DOUBLE_EQ(first.riders[i].time, again.riders[i].time);
        EXPECT_DOUBLE_EQ(first.riders[i].topSpeed, again.riders[i].topSpeed);
    }
    // The seed reaches the race: the computer riders' top speeds are drawn from it.
    EXPECT_NE(first.checksum, other.checksum);

    // The report of the race as it was ridden.
    EXPECT_EQ(first.laps, 1);
    ASSERT_EQ(first.riders.size(), 6u);
    int players = 0;
    for (size_t i = 0; i < first.riders.size(); ++i) {
        const RiderResult& r = first.riders[i];
        EXPECT_EQ(r.place, static_cast<int>(i) + 1);
        players += r.player;
        if (r.finished) {
            ASSERT_EQ(r.laps.size(), 1u) << r.name;
            EXPECT_NEAR(r.laps[0], r.time, 0.05) << r.name;
        }
        EXPECT_GT(r.topSpeed, 20) << r.name;
        // Off the grid takes a moment; after that nobody is held up for long on level 1.
        EXPECT_GT(r.longestStuck, 0.2) << r.name;
        EXPECT_LT(r.longestStuck, 5) << r.name;
    }
    EXPECT_EQ(players, 1);
    EXPECT_TRUE(first.riders[0].finished);
    EXPECT_EQ(first.winsLevel, first.playerPlace == 1);

    const nlohmann::json json = ReportJson(first);
    EXPECT_EQ(json.at("player_place"), first.playerPlace);
    EXPECT_EQ(json.at("wins_level"), first.winsLevel);
    EXPECT_DOUBLE_EQ(json.at("race_seconds").get<double>(), first.raceSeconds);
    EXPECT_GT(json.at("wall_seconds").get<double>(), 0);
    EXPECT_DOUBLE_EQ(json.at("realtime_factor").get<double>(), first.simulatedSeconds / first.wallSeconds);
    const std::string checksum = json.at("checksum");
    EXPECT_EQ(checksum.size(), 16u);
    EXPECT_EQ(std::stoull(checksum, nullptr, 16), first.checksum);
    EXPECT_EQ(json.at("riders").size(), 6u);
    EXPECT_DOUBLE_EQ(json.at("riders")[0].at("longest_stuck_s").get<double>(), first.riders[0].longestStuck);
    const char* verdict = first.playerPlace == 0 ? "The player did not finish" : first.winsLevel ? "the level is won" : "the level is lost";
    EXPECT_NE(ReportText(first).find(verdict), std::string::npos) << ReportText(first);
}

// The JSON report of `powdermud race ARGS --json` ridden in a process of its own.
nlohmann::json RaceInOwnProcess(const std::string& args) {
    const std::string command = std::string(PM_POWDERMUD_EXE) + " race " + args + " --json 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    return pclose(pipe) == 0 ? nlohmann::json::parse(out, nullptr, false) : nlohmann::json{};
}

// A process that rides many races (the soak, a balance worker) keeps what it made for one race
// for the next; the race must come out as it does in a fresh process all the same. Under the
// sanitizers' build the leak checker goes over these races when the test ends.
TEST(RaceRide, ARaceAfterOthersInOneProcessRidesAsInAProcessOfItsOwn) {
    const RaceRequest snow{.mode = "snow", .level = 2, .bike = 3, .seed = 7, .skill = 0.6, .laps = 1};
    const nlohmann::json alone = RaceInOwnProcess("--mode snow --level 2 --bike 3 --seed 7 --skill 0.6 --laps 1");
    ASSERT_TRUE(alone.is_object()) << "the race in a process of its own gave no report";

    // Another level of the same mode, the same level of the other mode, then the race itself.
    RideRace({.mode = "snow", .level = 1, .bike = 2, .seed = 8, .skill = 0.6, .laps = 1});
    RideRace({.mode = "dirt", .level = 2, .bike = 1, .seed = 8, .skill = 0.6, .laps = 1});
    const RaceReport after = RideRace(snow);
    EXPECT_EQ(fmt::format("{:016x}", after.checksum), alone.at("checksum").get<std::string>());
    EXPECT_EQ(after.playerPlace, alone.at("player_place").get<int>());
    EXPECT_DOUBLE_EQ(after.raceSeconds, alone.at("race_seconds").get<double>());
}

// The balance report's worker: a line that names no race is answered with what was wrong, and the
// worker goes on to the next line's race.
TEST(RaceWorker, AnswersEachLineWithItsRacesReportOrWhatWasWrong) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(in && out);
    std::fputs("--mode dirt --level 13 --bike 1 --seed 1 --skill 0.6\n"
               "  --mode dirt --level 1 --bike 2 --seed 4 --skill 0.6 --laps 1\n",
               in);
    std::rewind(in);
    EXPECT_EQ(RunRaceWorker(in, out), 0);
    std::rewind(out);
    std::vector<nlohmann::json> answers;
    char buffer[65536];
    while (std::fgets(buffer, sizeof buffer, out)) answers.push_back(nlohmann::json::parse(buffer));
    std::fclose(in);
    std::fclose(out);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (nlohmann::json{{"error", "not a race: --level: a level from 1 to 12 is expected, not \"13\""}}));
    EXPECT_EQ(answers[1].at("bike"), 2);
    EXPECT_EQ(answers[1].at("seed"), 4);
    EXPECT_EQ(answers[1].at("laps"), 1);
    EXPECT_EQ(answers[1].at("checksum").get<std::string>().size(), 16u);
}

}  // namespace
}  // namespace pm::app
