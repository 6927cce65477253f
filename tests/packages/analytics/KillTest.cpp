#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

#include "packages/analytics/EventLogFile.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace pm::analytics {
namespace {

std::uintmax_t SizeOf(const std::filesystem::path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

// Runs the writer on `folder` until its log has grown past `grownPast`, then lets it write on for
// `extra` and kills it.
void RunAndKill(const std::filesystem::path& folder, std::uintmax_t grownPast, std::chrono::microseconds extra) {
    std::string child = PM_ANALYTICS_KILL_CHILD;
    std::string arg = folder.string();
    char* argv[] = {child.data(), arg.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, child.c_str(), nullptr, nullptr, argv, environ), 0) << child;
    const auto log = folder / std::string(kEventLogFileName);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (SizeOf(log) <= grownPast && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::this_thread::sleep_for(extra);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
    ASSERT_GT(SizeOf(log), grownPast) << "the writer never wrote";
}

// Each run is one session; its lines carry seq 0, 1, 2, ... with nothing missing. After every kill,
// each line that ends in a newline is JSON, except a line torn by an earlier kill (closed with a
// newline when the next run opened the log); only the file's unfinished tail may be torn now.
TEST(EventLogKill, EveryCompleteLineSurvivesRandomKills) {
    testing::TempDir dir;
    const auto log = dir / std::string(kEventLogFileName);
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> extraMicros(0, 4000);
    std::set<std::size_t> tornAt;  // offsets of lines an earlier kill cut short
    constexpr int kRuns = 12;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        RunAndKill(dir.Path(), SizeOf(log), std::chrono::microseconds(extraMicros(random)));
        if (HasFatalFailure()) return;

        std::ifstream in(log, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        std::map<std::string, std::int64_t> nextSeq;  // per session
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                // The unfinished tail: torn by this kill. The next run must close it.
                EXPECT_FALSE(nlohmann::json::accept(text.substr(start))) << "a whole event lacks its newline";
                tornAt.insert(start);
                break;
            }
            std::string line = text.substr(start, end - start);
            if (tornAt.count(start)) {
                EXPECT_FALSE(nlohmann::json::accept(line));
            } else {
                ASSERT_TRUE(nlohmann::json::accept(line)) << "offset " << start << ": " << line;
                auto event = nlohmann::json::parse(line);
                std::string session = event.at("session");
                std::int64_t seq = event.at("seq");
                auto [it, fresh] = nextSeq.try_emplace(session, 0);
                if (fresh) {
                    EXPECT_EQ(event.at("kind"), "session_start");
                }
                EXPECT_EQ(seq, it->second) << "an event of session " << session << " is missing";
                it->second = seq + 1;
            }
            start = end + 1;
        }
        EXPECT_EQ(nextSeq.size(), static_cast<std::size_t>(run + 1)) << "one session per run";
    }
}

}  // namespace
}  // namespace pm::analytics
