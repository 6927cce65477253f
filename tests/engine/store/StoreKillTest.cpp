#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/ChildProcess.h"
#include "tests/engine/store/KillStream.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

using testing::ChildProcess;

int FrameInStore(const std::filesystem::path& folder) {
    Store store(folder);
    std::string problem;
    const int frame = killstream::CheckedFrame(store, problem);
    EXPECT_EQ(problem, "");
    return frame;
}

TEST(StoreAcrossProcesses, ValuesSurviveARestartOfTheProcess) {
    testing::TempDir dir;
    for (int run = 1; run <= 3; ++run) {
        ChildProcess child({PM_STORE_KILL_CHILD, dir.Path().string(), "frames", "4"});
        std::string rest = child.ReadRest();
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(FrameInStore(dir.Path()), 4 * run);
    }
}

TEST(StoreAcrossProcesses, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstDies) {
    testing::TempDir dir;
    ChildProcess child({PM_STORE_KILL_CHILD, dir.Path().string(), "hold"});
    std::string line;
    ASSERT_TRUE(child.ReadLine(line));
    ASSERT_EQ(line, "ready");
    try {
        Store second(dir.Path());
        FAIL() << "a second store opened on a held folder";
    } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("already running with the data folder " + dir.Path().string()),
                  std::string::npos)
            << e.what();
    }
    child.Kill();
    child.Wait();
    EXPECT_NO_THROW(Store again(dir.Path()));
}

// SIGKILL at seeded random moments while the child commits one frame after another: what survives is
// the last frame it reported or the one in flight, never older and never a mix; and a killed game never
// leaves a file that has to be set aside.
TEST(StoreAcrossProcesses, AKilledGameLosesAtMostTheFrameInFlightAndNeverHalfOfIt) {
    testing::TempDir dir;
    const char* seedText = std::getenv("PM_KILL_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20240611u;
    SCOPED_TRACE("PM_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    // One kill in ten lands anywhere from the start, the open and its checks included; the others
    // after a seeded number of reported commits (none to three) and a short random delay, so every
    // cycle with commits is caught mid-stream however slow the build or the machine is.
    std::uniform_int_distribution<int> commitsBeforeKill(0, 3);
    std::uniform_int_distribution<int> delayUs(0, 2000);
    std::bernoulli_distribution killDuringOpen(0.1);
    constexpr int kCycles = 1000;

    LogCapture log;
    int known = 0;
    int cyclesWithCommits = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        std::optional<int> reported;
        {
            ChildProcess child({PM_STORE_KILL_CHILD, dir.Path().string(), "run"});
            std::string line;
            if (!killDuringOpen(rng)) {
                ASSERT_TRUE(child.ReadLine(line) && line == "open") << "cycle " << cycle;
                const int commits = commitsBeforeKill(rng);
                for (int i = 0; i < commits; ++i) {
                    ASSERT_TRUE(child.ReadLine(line)) << "cycle " << cycle << ": the child stopped reporting";
                    reported = std::stoi(line);
                }
                if (commits > 0) ++cyclesWithCommits;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
            child.Kill();
            while (child.ReadLine(line))
                if (line != "open") reported = std::stoi(line);
            const int status = child.Wait();
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "cycle " << cycle << ": the child ended by itself, status " << status;
        }
        const int frame = FrameInStore(dir.Path());
        const int floor = reported.value_or(known);
        ASSERT_TRUE(frame == floor || frame == floor + 1)
            << "cycle " << cycle << ": store holds frame " << frame << ", last known " << floor;
        known = frame;
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // Most cycles killed the child between commits, or the test would prove little.
    EXPECT_GT(cyclesWithCommits, kCycles / 2);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace pm
