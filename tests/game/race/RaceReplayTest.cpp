// The replay file: what is written reads back the same, and a file that was cut short, edited, made by
// another build or holding a bad value is refused with a message that says which.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/race/RaceFuzzChecks.h"
#include "game/race/RaceReplay.h"

namespace pm::game {
namespace {

constexpr const char* kBuild = "0123456789abcdef GNU-12 x86_64 Release";

RaceReplay Sample() {
    RaceReplay r;
    r.build = kBuild;
    r.mode = "snow";
    r.level = 12;
    r.bike = 4;
    r.seed = UINT64_MAX;
    r.laps = 2;
    r.autopilotSkill = 0.1;  // no short decimal: it must come back bit for bit
    r.quality = 5;
    r.tutorial = true;
    r.start = {.realNow = 123456789, .gameNow = 98765432, .fixedAccumulator = 999999, .gameRemainder = 0.3};
    r.frames = {{16667, 1, 0, 1.3f}, {333333, 15, 1, 1}, {0, 0, 2, 0}, {16666, 8, 3, 1.5f}};
    r.checks = {{0, 0xfedcba9876543210ull}, {3, 1}};
    return r;
}

// The text with its checksum line made again, as a file edited by someone who knew the format.
std::string Resealed(std::string text) {
    text.erase(text.rfind("checksum "));
    return text + "checksum " + ReplayContentChecksum(text) + "\n";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(RaceReplayFile, ReadsBackWhatWasWritten) {
    const RaceReplay sample = Sample();
    EXPECT_EQ(ReadReplay(WriteReplay(sample), kBuild), sample);

    // A race ridden by hand on the level's laps, with nothing logged yet.
    RaceReplay plain;
    plain.build = kBuild;
    plain.mode = "dirt";
    EXPECT_EQ(ReadReplay(WriteReplay(plain), kBuild), plain);
}

TEST(RaceReplayFile, RefusesWhatCannotBePlayed) {
    const std::string good = WriteReplay(Sample());
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string truncated = "the replay is truncated: its checksum line at the end is missing";
    const std::string edited = "the replay was edited or damaged: its content does not match its checksum";
    const std::vector<Case> cases{
        {"empty", "", "this is not a Powder & Mud replay"},
        {"foreign", "PK\x03\x04 some archive\n", "this is not a Powder & Mud replay"},
        {"cut in a frame line", good.substr(0, good.find("333333") + 3), truncated},
        {"cut before its checksum", good.substr(0, good.rfind("checksum ")), truncated},
        {"cut inside its checksum", good.substr(0, good.size() - 5), truncated},
        {"last newline lost", good.substr(0, good.size() - 1), truncated},
        {"a frame edited", Replaced(good, "333333 15 1 1", "333333 14 1 1"), edited},
        {"the seed edited", Replaced(good, "18446744073709551615", "18446744073709551614"), edited},
        {"the build edited", Replaced(good, "0123456789abcdef", "0123456789abcdee"), edited},
        {"another build", WriteReplay([] {
             RaceReplay r = Sample();
             r.build = "fedcba9876543210 Clang-14 aarch64 Debug";
             return r;
         }()),
         "the replay was recorded by build fedcba9876543210 Clang-14 aarch64 Debug; this is build " +
             std::string(kBuild) + ", and a replay plays back only on the build that recorded it"},
        {"a later format", Resealed(Replaced(good, "powdermud replay 1", "powdermud replay 2")),
         "the replay has format 2; this build reads format 1"},
        {"a level past 12", Resealed(Replaced(good, "race snow 12", "race snow 13")),
         "line 3: a level from 1 to 12 is expected, not \"13\""},
        {"an unknown mode", Resealed(Replaced(good, "race snow", "race mud")),
         "line 3: dirt or snow is expected, not \"mud\""},
        {"a skill past 1", Resealed(Replaced(good, "autopilot 0.1", "autopilot 1.5")),
         "line 5: an autopilot skill from 0 to 1 is expected, not \"1.5\""},
        {"a frame longer than the engine takes", Resealed(Replaced(good, "333333 15", "333334 15")),
         "line 11: a frame time from 0 to 333333 is expected, not \"333334\""},
        {"a button that is none", Resealed(Replaced(good, "333333 15", "333333 16")),
         "line 11: a set of buttons from 0 to 15 is expected, not \"16\""},
        {"more frames counted than written", Resealed(Replaced(good, "frames 4", "frames 5")),
         "line 14: 4 values are expected"},
        {"a frame line short of a value", Resealed(Replaced(good, "0 0 2 0\n", "0 0 2\n")), "line 12: 4 values are expected"},
        {"a time scale that is no number", Resealed(Replaced(good, "0 0 2 0\n", "0 0 2 nan\n")),
         "line 12: a time scale from 0 to 100 is expected, not \"nan\""},
        {"checks out of order", Resealed(Replaced(good, "3 0000000000000001", "0 0000000000000001")),
         "line 16: a frame from 1 to 3 is expected, not \"0\""},
        {"a check past the last frame", Resealed(Replaced(good, "3 0000000000000001", "4 0000000000000001")),
         "line 16: a frame from 1 to 3 is expected, not \"4\""},
        {"a line more", Resealed(Replaced(good, "checksum ", "extra\nchecksum ")), "line 17: the checksum line is expected"},
    };
    for (const Case& c : cases) {
        try {
            ReadReplay(c.text, kBuild);
            ADD_FAILURE() << c.what << ": read";
        } catch (const ReplayError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
}

// Every committed fuzz input is replayed: none may break the checks. Inputs named "ok-..." must be
// read and "bad-..." refused; others (found by the fuzzer) may go either way.
TEST(RaceReplayFuzzCorpus, ReplaysAreReadOrRefusedCleanly) {
    int ok = 0, bad = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PM_RACE_CORPUS_DIR)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const fuzz::ReplayOutcome outcome = fuzz::CheckReplay(text);
        EXPECT_EQ(outcome.broken, "") << name;
        if (name.starts_with("ok-")) {
            ++ok;
            EXPECT_TRUE(outcome.accepted) << name << " should be read";
        } else if (name.starts_with("bad-")) {
            ++bad;
            EXPECT_FALSE(outcome.accepted) << name << " should be refused";
        }
    }
    // An empty or misplaced corpus would make this test pass without replaying anything.
    EXPECT_GT(ok, 0) << PM_RACE_CORPUS_DIR;
    EXPECT_GT(bad, 0) << PM_RACE_CORPUS_DIR;
}

}  // namespace
}  // namespace pm::game
