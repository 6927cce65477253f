/*
 * Damages a closed store on disk, reopens it, and checks that the game always gets a working store
 * while the old bytes are kept. Each row of the damage table pairs a change to the folder with the
 * outcome expected from the next open: a quiet fresh start, or one logged error naming the place
 * the old file was moved to. The parameterised test runs every row through the same steps: build,
 * damage, remember the bytes, reopen, compare. A separate test puts a killed process's write-ahead
 * log beside a healthy store.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "tests/engine/store/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is destroyed at the semicolon, so the bytes are flushed and the file closed
// before the next step opens it.
void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A closed store of several pages, the way a game leaves it.
void MakeStore(const fs::path& folder) {
    Store store(folder);
    // 300 values of 100 characters are 30,000 bytes of text alone, so cuts at 4096 bytes or at
    // half the size still remove real data.
    for (int i = 0; i < 300; ++i) store.SetString(fmt::format("key{}", i), std::string(100, static_cast<char>('a' + i % 26)));
    store.SetInt("Coins", 500);
}

enum class Outcome { Fresh, SetAside };

struct Damage {
    const char* name;
    std::function<void(const fs::path& folder)> apply;
    Outcome outcome;

    friend void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }
};

void Truncate(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }

// Bits count from 0 at the low end. Flipping bit 2 of byte 3 turns the "i" (0x69) of SQLite's
// leading "SQLite format 3" into "m" (0x6D). The offset goes through at(), so one past the end
// throws instead of leaving the file undamaged.
void FlipBit(const fs::path& file, std::size_t offset, int bit) {
    std::string bytes = Read(file);
    bytes.at(offset) = static_cast<char>(bytes.at(offset) ^ (1 << bit));
    Write(file, bytes);
}

// Damaged files and what opening them must do.
const Damage kDamages[] = {
    {"empty file", [](const fs::path& d) { Truncate(d / "store.db", 0); }, Outcome::Fresh},
    {"truncated to 1 byte", [](const fs::path& d) { Truncate(d / "store.db", 1); }, Outcome::SetAside},
    {"truncated to 99 bytes", [](const fs::path& d) { Truncate(d / "store.db", 99); }, Outcome::SetAside},
    {"truncated to 100 bytes", [](const fs::path& d) { Truncate(d / "store.db", 100); }, Outcome::SetAside},
    {"truncated to 4096 bytes", [](const fs::path& d) { Truncate(d / "store.db", 4096); }, Outcome::SetAside},
    {"truncated to half", [](const fs::path& d) { Truncate(d / "store.db", fs::file_size(d / "store.db") / 2); },
     Outcome::SetAside},
    {"garbage",
     [](const fs::path& d) {
         // The fixed seed gives the same garbage on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(16384, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         Write(d / "store.db", bytes);
     },
     Outcome::SetAside},
    {"bit flip in the header's magic", [](const fs::path& d) { FlipBit(d / "store.db", 3, 2); }, Outcome::SetAside},
    {"bit flip in the page size", [](const fs::path& d) { FlipBit(d / "store.db", 16, 0); }, Outcome::SetAside},
    {"bit flip in the schema page's type", [](const fs::path& d) { FlipBit(d / "store.db", 100, 3); },
     Outcome::SetAside},
    {"bit flip in the schema page's cell count", [](const fs::path& d) { FlipBit(d / "store.db", 104, 4); },
     Outcome::SetAside},
    {"a folder where the file should be",
     [](const fs::path& d) {
         fs::remove(d / "store.db");
         fs::create_directory(d / "store.db");
         Write(d / "store.db" / "inside.txt", "kept");
     },
     Outcome::SetAside},
};

class StoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(StoreDamage, OpensAsExpectedAndLosesNothing) {
    const Damage& damage = GetParam();
    testing::TempDir dir;
    const fs::path file = dir / "store.db";
    MakeStore(dir.Path());
    damage.apply(dir.Path());
    // Both facts must be taken before the reopen, because afterwards this path holds the fresh
    // store.
    const bool wasFolder = fs::is_directory(file);
    const std::string damaged = wasFolder ? "" : Read(file);

    // Capture starts after the damage, so the error counts below cover only the opens that follow.
    LogCapture log;
    {
        // No CommitFrame is called here: closing the store at the end of the block must save the
        // 7. The block also frees the folder, since a second store on it would be refused.
        Store store(dir.Path());
        EXPECT_FALSE(store.Has("Coins"));
        store.SetInt("Coins", 7);
    }
    EXPECT_EQ(Store(dir.Path()).GetInt("Coins"), 7) << "the fresh store works";

    if (damage.outcome == Outcome::Fresh) {
        // The streamed front() is evaluated only when the expectation fails, so an empty error
        // list is not dereferenced.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
        return;
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    const std::string line = log.Errors()[0];
    EXPECT_THAT(line, HasSubstr("store: " + file.string() + " could not be used ("));
    const auto at = line.find("set aside as ");
    ASSERT_NE(at, std::string::npos) << line;
    // The path is cut out of the message: "set aside as " is 13 characters long, so the path
    // starts at at + 13 and runs up to " and a fresh store started". Rewording the log line breaks
    // this.
    const fs::path aside = line.substr(at + 13, line.find(" and a fresh store started") - at - 13);
    EXPECT_THAT(aside.string(), HasSubstr(file.string() + ".corrupt-"));
    if (wasFolder) {
        EXPECT_EQ(Read(aside / "inside.txt"), "kept");
    } else {
        EXPECT_EQ(Read(aside), damaged) << "the damaged file is set aside unchanged";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StoreDamage, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores: "truncated to 1 byte" becomes
    // "truncated_to_1_byte". Two rows must not become equal this way, as names have to be unique.
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A log left by another database's crashed game: either it replays into a file that still passes
// quick_check, or the pair is set aside. Either way the game starts and its store works.
TEST(StoreDamage, ALeftOverLogOfAnotherDatabaseNeverStopsTheGame) {
    testing::TempDir other;
    {
        testing::ChildProcess child({PM_STORE_KILL_CHILD, other.Path().string(), "frames", "40"});
        child.ReadRest();
        child.Wait();
    }
    // Kill one that holds an open log so the -wal stays behind. It writes until killed: a child that
    // ran out of frames first would close the store, and closing checkpoints and removes the log.
    {
        testing::ChildProcess child({PM_STORE_KILL_CHILD, other.Path().string(), "run"});
        std::string line;
        // The child resumes after the 40 frames already stored, so these are frames 41 to 70.
        for (int i = 0; i < 31 && child.ReadLine(line); ++i) {  // "open", then 30 committed frames
        }
        child.Kill();
        child.Wait();
    }
    const fs::path strayLog = other / "store.db-wal";
    ASSERT_TRUE(fs::exists(strayLog));
    ASSERT_GT(fs::file_size(strayLog), 0u);

    testing::TempDir dir;
    MakeStore(dir.Path());
    // copy_file throws if the target exists, so this also relies on MakeStore having closed its
    // store without leaving a log.
    fs::copy_file(strayLog, dir / "store.db-wal");
    LogCapture log;
    {
        Store store(dir.Path());
        store.SetInt("after", 1);
    }
    EXPECT_EQ(Store(dir.Path()).GetInt("after"), 1);
    // An empty list passes too: that is the case where the log replayed without complaint.
    for (const auto& error : log.Errors()) EXPECT_THAT(error, HasSubstr("set aside as"));
}

}  // namespace
}  // namespace pm
