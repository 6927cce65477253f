// A scripted race of the 2D-camera flow rides the same every time: on one seed, the same script gives
// the same physics world at every check of its replay, twice in one process (what one run leaves
// behind in memory changes nothing) and in processes of their own. Computer riders fall in this
// stretch of the race, so the riders' tricks, the pose a fallen rider is thrown from, are part of
// what must repeat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "game/race/RaceReplay.h"
#include "tests/support/TempDir.h"

namespace pm::app {
namespace {

namespace fs = std::filesystem;

// Under the sanitizers the game runs many times slower: a shorter stretch, still past the first fall.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRaceSeconds = 30;
#else
constexpr int kRaceSeconds = 120;
#endif

constexpr const char* kScript = R"(wait-scene menu 20
tap Close ad
tap BtnPlay
wait-scene bikeselection 5
frames 1
tap BtnStart
wait-scene levelselection 10
wait-real 2.5
tap Close ad
tap OnButtonClick 1
tap PlayButton
wait-scene playscreen 30
wait-active ShowTaskScreen 5
tap ShowTaskScreen
)";

const std::vector<std::string> kSettings{"game.flow=2d", "consent.region=other", "race.autopilot=true",
                                         "render.headless=none", "race.record=true",
                                         // a seed on which riders fall within the first half-minute
                                         "race.seed=11"};

// The checks of the world in the one replay the run kept in `data`.
std::vector<game::ReplayCheck> KeptChecks(const fs::path& data) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data / "replays")) kept.push_back(entry.path());
    EXPECT_EQ(kept.size(), 1u) << data;
    if (kept.empty()) return {};
    std::ifstream in(kept[0], std::ios::binary);
    return game::ReadReplay(std::string{std::istreambuf_iterator<char>(in), {}}, game::BuildId()).checks;
}

TEST(ScriptedRace, TheSameScriptRidesTheSameRaceInThisProcessAndAnother) {
    pm::testing::TempDir dir;
    const fs::path script = dir / "race.pms";
    std::ofstream(script) << kScript << "wait " << kRaceSeconds << "\n";

    // Two runs in this process, two in processes of their own.
    std::vector<std::vector<game::ReplayCheck>> runs;
    for (const char* name : {"first", "second"}) {
        LaunchOptions run;
        run.headless = true;
        run.script = script;
        run.dataDir = dir / name;
        run.settings = kSettings;
        ASSERT_EQ(RunGame(run), kExitOk) << name;
        runs.push_back(KeptChecks(*run.dataDir));
    }
    for (const char* name : {"apart", "apart again"}) {
        const fs::path data = dir / name;
        std::string command = std::string("\"") + PM_POWDERMUD_EXE + "\" --headless --script \"" + script.string() +
                              "\" --data-dir \"" + data.string() + "\"";
        for (const std::string& setting : kSettings) command += " --set " + setting;
        command += " > \"" + data.string() + ".log\" 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        runs.push_back(KeptChecks(data));
    }

    // A check a second.
    ASSERT_GE(runs[0].size(), static_cast<size_t>(kRaceSeconds));
    for (size_t run = 1; run < runs.size(); ++run) {
        ASSERT_EQ(runs[run].size(), runs[0].size()) << "run " << run;
        for (size_t i = 0; i < runs[0].size(); ++i) {
            ASSERT_EQ(runs[run][i].frame, runs[0][i].frame) << "run " << run << ", check " << i;
            ASSERT_EQ(runs[run][i].checksum, runs[0][i].checksum)
                << "run " << run << " went another way by frame " << runs[0][i].frame;
        }
    }
}

}  // namespace
}  // namespace pm::app
