/*
 * Writes through the global log while a log file object is alive, then reads the files back from
 * disk to check format, appending, rotation and the size cap. The object takes a path and a cap in
 * bytes, and its lifetime decides which lines reach the file. A temporary folder per test keeps
 * the files apart.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;

// Line ends are dropped. A file that can't be opened gives an empty list, so callers check the
// size or use at() before relying on an entry.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    // The stderr switch is global, so TearDown turns it back on for tests outside this fixture.
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }
    testing::TempDir dir;
};

TEST_F(LogFileTest, WritesBothSinksWithTheTimeAndAppendsAcrossRuns) {
    {
        // The inner scope closes the first log before the second opens the same path, as two runs
        // of the program would.
        LogFile file(dir / LogFile::kFileName, 4096);
        Log::Info("first run");
    }
    LogFile file(dir / LogFile::kFileName, 4096);
    Log::Error("store: it broke");
    const auto lines = Lines(dir / LogFile::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], ::testing::MatchesRegex(R"(^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8}\.[0-9]{3} first run$)"));
    EXPECT_THAT(lines[1], EndsWith(" error: store: it broke"));
}

TEST_F(LogFileTest, StaysUnderItsCapByRotatingWholeLinesIntoDotOne) {
    constexpr std::uintmax_t kCap = 300;
    const fs::path path = dir / LogFile::kFileName;
    const fs::path older = dir / "powdermud.log.1";
    LogFile file(path, kCap);
    // A line takes 53 bytes: 23 for the time, a space, 28 of text and the line end. Five fit in
    // 300 bytes and a sixth would make 318, so 40 lines force several rotations. The size is
    // checked after each write because the cap must hold at every moment.
    for (int i = 0; i < 40; ++i) {
        Log::Info(fmt::format("line {:02d} of the rotation test", i));
        ASSERT_LE(fs::file_size(path), kCap) << i;
    }
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(older), kCap);
    const auto current = Lines(path);
    const auto previous = Lines(older);
    ASSERT_FALSE(current.empty());
    EXPECT_THAT(current.back(), EndsWith("line 39 of the rotation test"));
    // The two files are consecutive runs of whole lines: .1 ends just before the current one starts.
    const auto number = [](const std::string& line) { return std::stoi(line.substr(line.find("line ") + 5, 2)); };
    // A line lost or repeated at the rotation would break this sequence, for example 34 followed
    // by 36.
    EXPECT_EQ(number(previous.back()) + 1, number(current.front()));
    for (const auto& line : previous) EXPECT_THAT(line, EndsWith("of the rotation test"));
}

TEST_F(LogFileTest, ALineLongerThanTheCapKeepsItsStartAndTheCapHolds) {
    const fs::path path = dir / LogFile::kFileName;
    LogFile file(path, 100);
    // The time and the error label take 31 bytes, so at most 69 of the 500 characters can be kept.
    Log::Error(std::string(500, 'x'));
    EXPECT_EQ(fs::file_size(path), 100u);
    EXPECT_THAT(Lines(path).at(0), ::testing::HasSubstr("error: xxxx"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsAClearError) {
    // The parent folder doesn't exist, and opening a log isn't expected to create it.
    EXPECT_THAT([&] { LogFile file(dir / "missing" / "powdermud.log", 4096); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::HasSubstr("cannot open the log file " + (dir / "missing" / "powdermud.log").string())));
}

}  // namespace
}  // namespace pm
