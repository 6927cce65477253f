// Replays: a race kept with race.record plays back headless to the same report and world, its log
// (not the autopilot) riding the bike and setting the frames' times and time scales; a file of another build, cut short or edited is refused with
// its message and the usage exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameHost.h"
#include "app/RaceCommand.h"
#include "app/ReplayCommand.h"
#include "game/race/RaceRecorder.h"
#include "tests/support/TempDir.h"

namespace pm::app {
namespace {

// The report without its last line, the wall time's.
std::string WithoutWallTime(const RaceReport& report) {
    const std::string text = ReportText(report);
    return text.substr(0, text.rfind("s of race"));
}

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Replay, AKeptRacePlaysBackToTheSameReportAndWorld) {
    testing::TempDir data;
    RaceRequest request{.mode = "dirt", .level = 1, .bike = 2, .seed = 11, .skill = 0.6, .laps = 1};
    request.settings = {"race.record=true"};
    request.dataFolder = data.Path();
    const RaceReport original = RideRace(request);

    ASSERT_FALSE(original.keptAs.empty());
    EXPECT_EQ(original.keptAs.parent_path(), data.Path() / "replays");
    const game::RaceReplay replay = LoadReplay(original.keptAs);
    EXPECT_EQ(replay.seed, 11u);
    EXPECT_EQ(replay.bike, 2);
    EXPECT_EQ(replay.laps, 1);
    EXPECT_GT(replay.checks.size(), 10u);

    const RaceReport played = ReplayRace(replay);
    EXPECT_EQ(played.divergence, "");
    EXPECT_EQ(played.checksHeld, static_cast<int>(replay.checks.size()));
    EXPECT_EQ(played.checksum, original.checksum);
    EXPECT_EQ(WithoutWallTime(played), WithoutWallTime(original));

    // Half a second of the race, well past the go, played otherwise than it was ridden: the playback
    // obeys the log (the buttons too, though the autopilot rides along), goes another way by the next
    // check, and stops there.
    struct Edit {
        const char* what;
        void (*change)(game::ReplayFrame&);
    };
    const Edit edits[] = {
        {"the brake instead of the gas", [](game::ReplayFrame& f) { f.held = static_cast<std::uint8_t>(game::ReplayButton::Brake); }},
        {"frames twice as long", [](game::ReplayFrame& f) { f.realMicros *= 2; }},
        {"time standing still", [](game::ReplayFrame& f) { f.timeScale = 0; }},
    };
    constexpr int kFrom = 390, kTo = 420;  // the check after frame 419 is the first to see it
    static_assert(kTo % game::RaceRecorder::kCheckEvery == 0);
    for (const Edit& e : edits) {
        game::RaceReplay edited = replay;
        for (int i = kFrom; i < kTo; ++i) e.change(edited.frames[i]);
        const RaceReport other = ReplayRace(edited);
        EXPECT_EQ(other.divergence.substr(0, 16), "after frame 419 ") << e.what << ": " << other.divergence;
        EXPECT_LT(other.simulatedSeconds, original.simulatedSeconds / 2) << e.what << ": it stops where it went another way";
    }
}

TEST(Replay, RefusesAFileOfAnotherBuildCutShortOrEdited) {
    testing::TempDir data;
    game::RaceReplay replay;
    replay.build = game::BuildId();
    replay.mode = "dirt";
    replay.frames = {{16667, 1, 0, 1}, {16666, 5, 0, 1}};
    const std::string good = game::WriteReplay(replay);
    game::RaceReplay foreign = replay;
    foreign.build = "0000000000000000 Clang-14 aarch64 Debug";

    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {"other-build", game::WriteReplay(foreign),
         "the replay was recorded by build 0000000000000000 Clang-14 aarch64 Debug; this is build " +
             std::string(game::BuildId()) + ", and a replay plays back only on the build that recorded it"},
        {"truncated", good.substr(0, good.size() / 2), "the replay is truncated: its checksum line at the end is missing"},
        {"edited", std::string(good).replace(good.find("16666 5"), 7, "16666 7"),
         "the replay was edited or damaged: its content does not match its checksum"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = data.Path() / (std::string(c.name) + ".pmreplay");
        std::ofstream(file, std::ios::binary) << c.text;
        ::testing::internal::CaptureStderr();
        const int code = RunReplayCommand({.file = file, .headless = true});
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kExitUsage) << c.name;
        EXPECT_EQ(said, "powdermud replay: " + file.string() + ": " + c.message + "\n") << c.name;
        EXPECT_EQ(Read(file), c.text) << c.name << ": the file is left as it was";
    }
}

}  // namespace
}  // namespace pm::app
