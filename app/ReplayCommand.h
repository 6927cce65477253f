#pragma once
#include <filesystem>

#include "game/race/RaceReplay.h"

namespace CLI {
class App;
}

namespace pm::app {

// `powdermud replay FILE`, as the command line asks for it.
struct ReplayRequest {
    std::filesystem::path file;
    bool headless = false;  // the report only, as `race` prints it
    bool json = false;
};

// Adds the `replay` subcommand to `cli`, filling `request` as it parses.
CLI::App& AddReplayCommand(CLI::App& cli, ReplayRequest& request);

// Reads a replay file made by this build. Throws game::ReplayError naming the file and what is wrong.
game::RaceReplay LoadReplay(const std::filesystem::path& file);

// The subcommand's body: the playback, in a window (the race camera, and a free camera on C) or
// headless, then its report on standard output; the exit code: 0 when it matched the recording, 1 when
// it went another way, 2 for a file that is refused.
int RunReplayCommand(const ReplayRequest& request);

}  // namespace pm::app
