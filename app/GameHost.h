#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pm::app {

// What the command line asks for.
struct LaunchOptions {
    bool headless = false;
    std::optional<int64_t> frames;                // stop after this many frames
    std::optional<std::filesystem::path> script;  // play this script (headless)
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> settings;            // KEY=VALUE, winning over settings.toml
    std::function<void()> afterFirstFrame;        // benchmarks: start-up ends here
};

// Exit codes of the game.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a script step that did not hold, or a start-up failure
inline constexpr int kExitUsage = 2;   // a bad command line, setting or script line

// Starts the game through the world builder (game/world), runs it to the end and
// returns the process's exit code. Every failure is a message on standard error naming the thing.
int RunGame(const LaunchOptions& options);

}  // namespace pm::app
