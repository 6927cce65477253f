// powdermud: the game's executable. See README.md for the options and the script language.
#include <charconv>
#include <cstdio>

#include <CLI/CLI.hpp>

#include "app/BalanceCommand.h"
#include "app/GameHost.h"
#include "app/RaceCommand.h"
#include "app/ReplayCommand.h"
#include "engine/platform/Application.h"

// Parses the command line, then runs exactly one thing: the race, race worker, replay or balance
// subcommand, or else the game itself. The exit code is whatever that run returns; help returns
// what CLI11 gives for it, and bad arguments return kExitUsage. The options and request structs
// are filled during cli.parse, so they are declared before it and read only after it.
int main(int argc, char** argv) {
    pm::app::LaunchOptions options;
    CLI::App cli{"Powder & Mud: a motorbike racing game"};
    cli.add_flag("--headless", options.headless, "Run without a window, the clock stepping 1/60 s a frame");
    // Stays -1 when --frames is not given, which the test before RunGame relies on; the validator
    // turns away negative numbers, so a user cannot enter it.
    int64_t frames = -1;
    const CLI::Validator frameCount(
        [](std::string& text) -> std::string {
            int64_t n = -1;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            // An empty string tells CLI11 that the value is good, and other text is the error
            // shown. "10x" is refused because the parse stops before the end.
            if (ec == std::errc() && end == text.data() + text.size() && n >= 0) return "";
            return "a whole number of frames, 0 or more, is expected, not \"" + text + "\"";
        },
        "N");
    cli.add_option("--frames", frames, "Stop after N frames")->check(frameCount);
    std::string script, dataDir;
    cli.add_option("--script", script, "Play a script of steps (headless); see README")->check(CLI::ExistingFile);
    cli.add_option("--data-dir", dataDir, "The folder for the store, settings and logs (default: XDG data home)");
    cli.add_option("--set", options.settings, "KEY=VALUE: a setting, winning over settings.toml (repeatable)");
    pm::app::RaceRequest race;
    CLI::App& raceCommand = pm::app::AddRaceCommand(cli, race);
    pm::app::BalanceRequest balance;
    CLI::App& balanceCommand = pm::app::AddBalanceCommand(cli, balance);
    CLI::App& raceWorkerCommand = pm::app::AddRaceWorkerCommand(cli);
    pm::app::ReplayRequest replay;
    CLI::App& replayCommand = pm::app::AddReplayCommand(cli, replay);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first, or --help would be
        // reported as a usage error.
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // What was wrong, then every option of the command it was for.
        const CLI::App& command = raceCommand.parsed()      ? raceCommand
                                  : balanceCommand.parsed() ? balanceCommand
                                  : replayCommand.parsed()  ? replayCommand
                                                            : cli;
        std::fprintf(stderr, "powdermud: %s\n\n%s", e.what(), command.help().c_str());
        return pm::app::kExitUsage;
    }
    if (raceCommand.parsed()) {
        // --set and --data-dir belong to the main command, so their values are copied into the
        // request once parsing is over.
        race.settings = options.settings;
        race.dataFolder = dataDir.empty() ? pm::DefaultDataFolder() : std::filesystem::path(dataDir);
        return pm::app::RunRaceCommand(race);
    }
    if (raceWorkerCommand.parsed()) return pm::app::RunRaceWorker(stdin, stdout);
    if (replayCommand.parsed()) {
        // Headless can be asked for through the request or by the main --headless; either is
        // enough.
        replay.headless = replay.headless || options.headless;
        return pm::app::RunReplayCommand(replay);
    }
    if (balanceCommand.parsed()) return pm::app::RunBalanceCommand(balance);
    if (frames >= 0) options.frames = frames;
    if (!script.empty()) {
        if (!options.headless) {
            std::fprintf(stderr, "powdermud: --script plays headless; add --headless\n");
            return pm::app::kExitUsage;
        }
        options.script = script;
    }
    if (!dataDir.empty()) options.dataDir = dataDir;
    return pm::app::RunGame(options);
}
