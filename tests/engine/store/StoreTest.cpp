/*
 * Checks what a store promises its callers: buffered writes, typed reads, commits that fail and
 * retry, and which files it refuses, sets aside or reads in part. A test usually writes in an
 * inner block, lets the closing brace save and release the folder, then reopens it to see what
 * reached the disk. Failures are produced through the open and commit hooks, which return SQLite
 * result codes, or by editing the closed file with raw SQL. LogCapture is created just before the
 * step whose messages are counted.
 */
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

using ::testing::HasSubstr;

// Runs SQL on a store file that no Store has open (one connection at a time, always).
void RawExec(const std::filesystem::path& file, const char* sql) {
    // The error text is copied before sqlite3_free releases it, and the connection is closed
    // before the result is asserted, so a failing statement does not leave the file open. An
    // ASSERT here returns only from this helper, not from the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Store, ValuesAndDeletionsSurviveAReopen) {
    testing::TempDir dir;
    {
        Store store(dir.Path());
        store.SetInt("Coins", 1200);
        store.SetInt("negative", std::numeric_limits<std::int32_t>::min());
        store.SetFloat("volume", 0.25f);
        store.SetString("name", "Łukasz \"the\" rider");
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        store.SetInt("key with spaces", 3);
        // Committing here puts "gone" in the file, so the Delete that follows has to remove a
        // stored row and not merely cancel a buffered write.
        ASSERT_TRUE(store.CommitFrame());
        store.Delete("gone");
        store.SetInt("Coins", 1100);  // the last write of a frame wins
    }
    Store store(dir.Path());
    EXPECT_EQ(store.GetInt("Coins"), 1100);
    EXPECT_EQ(store.GetInt("negative"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("name"), "Łukasz \"the\" rider");
    EXPECT_TRUE(store.Has("empty"));
    // The non-empty default tells a stored empty string from a missing key: a missing one would
    // read as "default".
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_FALSE(store.Has("gone"));
    EXPECT_EQ(store.GetInt("key with spaces"), 3);
}

// The buffer holds one entry per key, not one per call: two writes to "levels" and a write then a
// delete of "last" make 2 pending entries. The delete stays pending even though "last" was never
// committed.
TEST(Store, WritesAreReadAtOnceAndBufferedUntilTheFrameCommits) {
    testing::TempDir dir;
    Store store(dir.Path());
    store.SetInt("levels", 2);
    store.SetInt("levels", 3);
    store.SetString("last", "x");
    store.Delete("last");
    EXPECT_EQ(store.GetInt("levels"), 3);
    EXPECT_FALSE(store.Has("last"));
    EXPECT_EQ(store.PendingWrites(), 2u);
    EXPECT_TRUE(store.CommitFrame());
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_TRUE(store.CommitFrame());  // nothing to do
}

TEST(Store, AKeyReadAsAnotherTypeThanItHoldsReadsAsTheDefault) {
    testing::TempDir dir;
    Store store(dir.Path());
    store.SetInt("i", 5);
    store.SetFloat("f", 1.5f);
    store.SetString("s", "7");
    struct Case {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // Reads do not convert: the int 5 is not 5.0f, and the string "7" is not 7. Each default
    // differs from the stored values, so falling back to it can be told from a conversion.
    for (const Case& c : {Case{"i", 5, -1.0f, "def"}, Case{"f", -1, 1.5f, "def"}, Case{"s", -1, -1.0f, "7"},
                          Case{"missing", -1, -1.0f, "def"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "def"), c.asString);
    }
    EXPECT_EQ(store.GetInt("missing"), 0);
}

TEST(Store, NaNIsRefusedAndCannotJamTheCommit) {
    testing::TempDir dir;
    LogCapture log;
    Store store(dir.Path());
    store.SetFloat("speed", 2.0f);
    // The NaN is turned away before it reaches the buffer, so the 2.0 written just before it stays
    // and is what the commit saves.
    store.SetFloat("speed", std::nanf(""));
    EXPECT_EQ(store.GetFloat("speed"), 2.0f);
    EXPECT_TRUE(store.CommitFrame());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("NaN under key \"speed\""));
}

TEST(Store, AFailedCommitKeepsItsWritesLogsAndLandsOnALaterFrame) {
    testing::TempDir dir;
    LogCapture log;
    // Declared before the store because the commit hook refers to it, and closing the store may
    // still commit.
    int failuresLeft = 5;
    {
        // The counter is tested before it is lowered: calls one to five see 5, 4, 3, 2, 1 and
        // fail, and the sixth sees 0 and succeeds.
        Store store(dir.Path(), {.commit = [&] { return failuresLeft-- > 0 ? SQLITE_FULL : SQLITE_OK; }});
        store.SetInt("Coins", 10);
        store.SetInt("lock2", 1);
        // Each failed commit is followed by a newer value for a key that is already buffered, so
        // the pending count stays at 2 and the value that finally lands is 10 + 5 = 15.
        for (int frame = 1; frame <= 5; ++frame) {
            EXPECT_FALSE(store.CommitFrame()) << frame;
            store.SetInt("Coins", 10 + frame);
        }
        EXPECT_EQ(store.PendingWrites(), 2u);
        // Logged at attempts 1, 2 and 4 only.
        ASSERT_EQ(log.Errors().size(), 3u);
        EXPECT_THAT(log.Errors()[0], HasSubstr("could not commit 2 buffered writes to " + (dir / "store.db").string()));
        EXPECT_THAT(log.Errors()[0], HasSubstr("database or disk is full"));
        EXPECT_THAT(log.Errors()[2], HasSubstr("failed attempt 4"));
        EXPECT_TRUE(store.CommitFrame());
        // Success after failures is logged too, with the number of attempts that it took.
        EXPECT_TRUE(log.Contains("store: commit to " + (dir / "store.db").string() + " landed after 5 failed attempts"));
    }
    Store store(dir.Path());
    EXPECT_EQ(store.GetInt("Coins"), 15);
    EXPECT_EQ(store.GetInt("lock2"), 1);
}

// The first store saves 1 normally. The second fails each commit, including the one made on
// closing, so its 2 is reported as lost and the file still reads 1.
TEST(Store, WritesStillFailingAtCloseAreReportedAndTheFileKeepsTheLastCommit) {
    testing::TempDir dir;
    {
        Store store(dir.Path());
        store.SetInt("Coins", 1);
    }
    LogCapture log;
    {
        Store store(dir.Path(), {.commit = [] { return SQLITE_IOERR; }});
        store.SetInt("Coins", 2);
    }
    EXPECT_TRUE(log.Contains("store: 1 writes could not be saved to " + (dir / "store.db").string() + " before closing"));
    EXPECT_EQ(Store(dir.Path()).GetInt("Coins"), 1);
}

TEST(Store, ASecondStoreOnTheSameFolderIsRefusedNamingIt) {
    testing::TempDir dir;
    Store first(dir.Path());
    try {
        Store second(dir.Path());
        FAIL() << "opened twice";
    } catch (const StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("already running with the data folder " + dir.Path().string()));
        EXPECT_THAT(e.what(), HasSubstr("--data-dir"));
    }
}

// The message names the lock file inside the missing folder: the folder is not created on demand,
// and the failure appears when the lock is taken.
TEST(Store, AMissingDataFolderIsAClearError) {
    testing::TempDir dir;
    EXPECT_THAT([&] { Store store(dir / "nowhere"); },
                ::testing::ThrowsMessage<StoreError>(HasSubstr((dir / "nowhere" / "powdermud.lock").string())));
}

TEST(Store, AFileFromANewerBuildIsRefusedAndLeftUntouched) {
    testing::TempDir dir;
    {
        Store store(dir.Path());
        store.SetInt("Coins", 9);
    }
    RawExec(dir / "store.db", "UPDATE schema_version SET version = 2");
    // The snapshot is taken after the raw UPDATE, which itself changes the file, so any later
    // difference comes from the refused open.
    const std::string before = FileBytes(dir / "store.db");
    EXPECT_THAT([&] { Store store(dir.Path()); },
                ::testing::ThrowsMessage<StoreError>(
                    HasSubstr((dir / "store.db").string() + " was written by a newer build of the game (store version 2")));
    EXPECT_EQ(FileBytes(dir / "store.db"), before);
    // A newer file is healthy data, so it must be refused with an error and not moved away like a
    // damaged one.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
}

TEST(Store, AFileThatCannotBeOpenedIsSetAsideWithItsDataAndAFreshStoreStarts) {
    testing::TempDir dir;
    {
        Store store(dir.Path());
        store.SetInt("Coins", 42);
    }
    LogCapture log;
    int opens = 0;
    std::filesystem::path asideFile;
    {
        // Only the first open fails. The second call, which opens the replacement file, gets
        // SQLITE_OK, so the store ends up usable but empty.
        Store store(dir.Path(), {.open = [&] { return opens++ == 0 ? SQLITE_CANTOPEN : SQLITE_OK; }});
        EXPECT_FALSE(store.Has("Coins"));
        ASSERT_EQ(log.Errors().size(), 1u);
        const std::string line = log.Errors()[0];
        EXPECT_THAT(line, HasSubstr("store: " + (dir / "store.db").string() + " could not be used (unable to open"));
        const auto at = line.find("set aside as ");
        ASSERT_NE(at, std::string::npos);
        // Skips the 13 characters of "set aside as " and stops before " and a fresh", leaving the
        // bare path.
        asideFile = line.substr(at + 13, line.find(" and a fresh") - at - 13);
    }
    // Nothing is lost: the set-aside file still opens as the old store.
    testing::TempDir rescue;
    // A store looks for "store.db" in its folder, so the set-aside file needs that name again
    // before it can be opened.
    std::filesystem::rename(asideFile, rescue / "store.db");
    EXPECT_EQ(Store(rescue.Path()).GetInt("Coins"), 42);
}

TEST(Store, RowsThisGameCannotReadAreReportedAndReadAsMissing) {
    testing::TempDir dir;
    // The temporary store closes at the semicolon, which saves the 3 and releases the file before
    // RawExec opens it.
    Store(dir.Path()).SetInt("Coins", 3);
    RawExec(dir / "store.db",
            "INSERT INTO prefs VALUES('blob', x'00ff'), ('huge', 9000000000)");
    LogCapture log;
    // A blob is a type the setters do not write, and 9000000000 exceeds the 32-bit maximum of
    // 2147483647. Each bad row costs one error and its own key; the rest of the file stays in use.
    Store store(dir.Path());
    EXPECT_EQ(store.GetInt("Coins"), 3);
    EXPECT_FALSE(store.Has("blob"));
    EXPECT_FALSE(store.Has("huge"));
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("key \"blob\" in " + (dir / "store.db").string()));
}

}  // namespace
}  // namespace pm
