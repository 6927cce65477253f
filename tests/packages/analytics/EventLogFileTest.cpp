/*
 * Checks how EventLogFile keeps an append-only log readable when a run is cut short or the disk
 * refuses writes. Each test opens a log in its own temporary folder and appends events numbered by
 * seq. Some replace the write call with one that fails on cue. Most then close the file and read
 * it back as a consumer would, skipping lines that do not parse. Closing comes before reading
 * because the close is also the last point at which held events are dealt with.
 */
#include "packages/analytics/EventLogFile.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "tests/support/TempDir.h"

namespace pm::analytics {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// every byte as it is on disk.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is in the file before the caller opens it.
void WriteAll(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The default JSON object sorts its keys, so Event(7) is {"kind":"design","seq":7} plus a newline:
// 26 bytes in all.
std::string Event(int seq) { return nlohmann::json{{"seq", seq}, {"kind", "design"}}.dump() + "\n"; }

// What a reader sees: the seq of every line that parses, and how many lines do not.
struct Reading {
    std::vector<int> seqs;
    int badLines = 0;
    // True when the last byte is not a newline, so a later append would run into that line.
    bool endsMidLine = false;
};

Reading Read(const std::filesystem::path& path) {
    Reading r;
    std::string text = ReadAll(path);
    // Taken from the raw text because getline below returns an unfinished last line just like a
    // finished one.
    r.endsMidLine = !text.empty() && text.back() != '\n';
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        try {
            // Bad JSON, a missing seq and a seq of the wrong type all throw before anything is
            // stored, so each such line counts once as bad and adds no number.
            r.seqs.push_back(nlohmann::json::parse(line).at("seq").get<int>());
        } catch (const nlohmann::json::exception&) {
            ++r.badLines;
        }
    }
    return r;
}

TEST(EventLogFile, OpeningClosesATornLastLineAndNothingElse) {
    struct Case {
        const char* name;
        const char* before;
        bool torn;
    };
    const Case cases[] = {
        {"no file yet", nullptr, false},
        {"empty file", "", false},
        {"whole lines", "{\"seq\":0}\n{\"seq\":1}\n", false},
        {"torn last line", "{\"seq\":0}\n{\"seq\":1,\"ki", true},
        {"torn only line", "{", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const auto path = dir / std::string(kEventLogFileName);
        // A null text means no file is created, while an empty one creates a file of zero bytes.
        // Opening must cope with both.
        if (c.before) WriteAll(path, c.before);
        LogCapture log;
        std::string error;
        auto file = EventLogFile::Open(dir.Path(), error);
        ASSERT_TRUE(file) << error;
        file->Append(Event(7));
        file.reset();
        // Only a torn file gains a newline. For the single byte { the result is that byte, a
        // newline and then Event(7), so the new event starts on its own line and the old bytes
        // stay untouched.
        std::string expected = std::string(c.before ? c.before : "") + (c.torn ? "\n" : "") + Event(7);
        EXPECT_EQ(ReadAll(path), expected);
        // Compared with torn rather than just expected, so the notice must also be absent when the
        // file was whole.
        EXPECT_EQ(log.Contains("analytics: the event log " + path.string() +
                               " ended in a partial line from an interrupted run; it was closed with a newline and readers skip it"),
                  c.torn);
        EXPECT_TRUE(log.Errors().empty());
    }
}

// Open() must return nothing and explain itself when the log cannot be used. The pipe case also
// matters for time: a plain blocking open for writing waits for a reader, and none ever comes
// here.
TEST(EventLogFile, OpenFailuresNameTheFileAndTheWayOut) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& folder)> setUp;
        const char* errorPart;
    };
    const Case cases[] = {
        {"missing data folder", [](const auto& folder) { std::filesystem::remove(folder); },
         "No such file or directory; check that the data folder exists and is writable"},
        {"a folder in the way",
         [](const auto& folder) { std::filesystem::create_directory(folder / std::string(kEventLogFileName)); },
         "Is a directory; check that the data folder exists and is writable"},
        {"a pipe in the way",
         [](const auto& folder) { ASSERT_EQ(::mkfifo((folder / std::string(kEventLogFileName)).c_str(), 0644), 0); },
         "is not a regular file; move it out of the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        // A folder inside the temporary one, so that a case can remove it and leave the outer one
        // for TempDir to clean up.
        const auto folder = dir / "data";
        std::filesystem::create_directory(folder);
        c.setUp(folder);
        std::string error;
        EXPECT_FALSE(EventLogFile::Open(folder, error));
        EXPECT_NE(error.find((folder / std::string(kEventLogFileName)).string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

// A write(2) that follows a script, one step per call, then behaves.
enum class Step { Whole, Fail, Interrupt, Half, AllButNewline };

// Checks that no event is lost, repeated or reordered when writes fail, are interrupted or stop
// partway. A partial write may leave a fragment, but the event it belonged to must still appear
// whole exactly once.
TEST(EventLogFile, FailedWritesAreHeldThenWrittenInOrderWithoutDuplicates) {
    struct Case {
        const char* name;
        int events;
        std::vector<Step> script;
        int badLines;      // fragments a reader skips
        bool reportsFailure;
    };
    // Half writes 13 of an event's 26 bytes, {"kind":"desi, which stays behind as one bad line
    // while the event is written again in full. AllButNewline writes 25 bytes that already parse,
    // so only the newline may follow: repeating the event would duplicate it, and there is no bad
    // line.
    const Case cases[] = {
        {"disk full for two events", 5, {Step::Whole, Step::Fail, Step::Fail}, 0, true},
        {"interrupted by a signal", 3, {Step::Interrupt, Step::Whole}, 0, false},
        {"half a line, then full", 4, {Step::Whole, Step::Half, Step::Fail}, 1, true},
        {"all but the newline, then full", 4, {Step::Whole, Step::AllButNewline, Step::Fail}, 0, false},
        {"full from the start", 3, {Step::Fail, Step::Fail, Step::Fail}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        std::size_t call = 0;
        auto write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
            // Calls past the end of the script go straight to the real write, which is how the
            // disk recovers.
            Step step = call < c.script.size() ? c.script[call] : Step::Whole;
            ++call;
            switch (step) {
                case Step::Whole: return ::write(fd, data, size);
                // errno must be set along with -1, since the reported error text comes from it.
                case Step::Fail: errno = ENOSPC; return -1;
                case Step::Interrupt: errno = EINTR; return -1;
                case Step::Half: return ::write(fd, data, size / 2);
                case Step::AllButNewline: return ::write(fd, data, size - 1);
            }
            return -1;
        };
        LogCapture log;
        std::string error;
        auto file = EventLogFile::Open(dir.Path(), error, write);
        ASSERT_TRUE(file) << error;
        for (int i = 0; i < c.events; ++i) file->Append(Event(i));
        // Checked before the close, so the events must have been written by the appends themselves
        // and not by a last attempt at closing.
        EXPECT_EQ(file->HeldLines(), 0u);
        file.reset();

        Reading r = Read(dir / std::string(kEventLogFileName));
        std::vector<int> all(c.events);
        for (int i = 0; i < c.events; ++i) all[i] = i;
        EXPECT_EQ(r.seqs, all) << "every event once, in order";
        EXPECT_EQ(r.badLines, c.badLines);
        EXPECT_FALSE(r.endsMidLine);
        if (c.reportsFailure) {
            // One error for the whole outage, even where the script fails several times.
            ASSERT_EQ(log.Errors().size(), 1u);
            EXPECT_NE(log.Errors()[0].find("No space left on device; events are held in memory (up to 1024) and written "
                                           "when it works again; free space in the data folder"),
                      std::string::npos)
                << log.Errors()[0];
            EXPECT_TRUE(log.Contains("analytics: the event log " + (dir / std::string(kEventLogFileName)).string() +
                                     " takes writes again; the held events were written"));
        } else {
            EXPECT_TRUE(log.Errors().empty());
        }
    }
}

// With the limit of 1024, 1029 events are sent while nothing can be written. Events 0 to 4 are
// dropped, and 5 to 1028 reach the file.
TEST(EventLogFile, HoldsAtMostTheNewestEventsAndSaysHowManyWereDropped) {
    testing::TempDir dir;
    // The write function holds this by reference, so clearing it later repairs the disk for the
    // file already open.
    bool full = true;
    auto write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    LogCapture log;
    std::string error;
    auto file = EventLogFile::Open(dir.Path(), error, write);
    ASSERT_TRUE(file) << error;
    const int events = static_cast<int>(EventLogFile::kMaxHeldLines) + 5;
    for (int i = 0; i < events; ++i) file->Append(Event(i));
    EXPECT_EQ(file->HeldLines(), EventLogFile::kMaxHeldLines);
    full = false;
    // Sync() must write out what is held by itself, with no new event to prompt it.
    file->Sync();
    EXPECT_EQ(file->HeldLines(), 0u);

    Reading r = Read(dir / std::string(kEventLogFileName));
    ASSERT_EQ(r.seqs.size(), EventLogFile::kMaxHeldLines);
    EXPECT_EQ(r.seqs.front(), 5);
    EXPECT_EQ(r.seqs.back(), events - 1);
    EXPECT_TRUE(log.Contains("analytics: 5 events were dropped while the event log " +
                             (dir / std::string(kEventLogFileName)).string() + " could not be written"));
}

TEST(EventLogFile, EventsStillHeldWhenClosedAreReportedLost) {
    testing::TempDir dir;
    // Never recovers, so both events are still held when the file closes.
    auto write = [](int, const void*, std::size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    LogCapture log;
    std::string error;
    auto file = EventLogFile::Open(dir.Path(), error, write);
    ASSERT_TRUE(file) << error;
    file->Append(Event(0));
    file->Append(Event(1));
    // The loss is reported during the close, so the log is checked only after this.
    file.reset();
    EXPECT_TRUE(log.Contains("analytics: 2 events could not be written to the event log " +
                             (dir / std::string(kEventLogFileName)).string() + " and are lost: Input/output error"));
}

}  // namespace
}  // namespace pm::analytics
