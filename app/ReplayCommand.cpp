/*
 * Plays a kept race back from a file, either headless or in a window at its recorded pace, and
 * prints the same report a ridden race gets. The parser fills the request first; the run then
 * loads the file, hands the replay to ReplayRace with a view, and turns the outcome into an exit
 * code. The windowed view is a set of hooks that ReplayRace calls after the scene loads and before
 * each frame.
 */
#include "app/ReplayCommand.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/GameHost.h"
#include "app/RaceCommand.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/race/FreeCamera.h"
#include "game/world/World.h"

namespace pm::app {
namespace {

// The window's view of a playback: frames at the pace they were recorded, the free camera, and the
// back key or the window's close to stop.
ReplayView WindowView() {
    ReplayView view;
    view.screen = game::Screen::Window;
    view.afterLoad = [](game::World& world) {
        Object& o = world.GetEngine().CreateObject("Free camera");
        auto& free = o.AddComponent<game::FreeCamera>();
        free.camera = &o.AddComponent<Camera>();
    };
    // The deadline lives behind a shared pointer so that copies of the hook advance the same one.
    // Adding each frame's recorded time to it, instead of sleeping that long, takes the frame's
    // own work off the wait: after 10 ms of work, a 16 ms frame sleeps about 6 ms.
    auto due = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    view.beforeFrame = [due](game::World& world, int64_t frameMicros) {
        // Returning false ends the ride early, yet the report is still made from the frames played
        // so far.
        if (!world.GetBackends().PumpEvents() || world.GetApplication().QuitRequested()) return false;
        if (const Input* input = world.GetEngine().FindService<Input>(); input && input->BackPressed()) return false;
        *due += std::chrono::microseconds(frameMicros);
        std::this_thread::sleep_until(*due);
        return true;
    };
    return view;
}

}  // namespace

CLI::App& AddReplayCommand(CLI::App& cli, ReplayRequest& request) {
    CLI::App& replay = *cli.add_subcommand("replay", "Play a kept race back, in the window or headless with its report");
    replay.add_option("FILE", request.file, "The replay, from the data folder's replays/")->required()->check(CLI::ExistingFile);
    replay.add_flag("--headless", request.headless, "No window: ride the replay and print the report as `race` does");
    replay.add_flag("--json", request.json, "The report as one JSON object (with --headless)");
    return replay;
}

game::RaceReplay LoadReplay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open shows up here, as the failed open leaves the stream in error. An
    // empty one passes and is left to ReadReplay.
    if (!in) throw game::ReplayError(fmt::format("{}: cannot be read", file.string()));
    try {
        return game::ReadReplay(text.str(), game::BuildId());
    } catch (const game::ReplayError& e) {
        // The parser sees only the text, so the file's name is added here.
        throw game::ReplayError(fmt::format("{}: {}", file.string(), e.what()));
    }
}

int RunReplayCommand(const ReplayRequest& request) {
    game::RaceReplay replay;
    try {
        replay = LoadReplay(request.file);
    } catch (const game::ReplayError& e) {
        std::fprintf(stderr, "powdermud replay: %s\n", e.what());
        return kExitUsage;
    }
    try {
        const RaceReport report = ReplayRace(replay, request.headless ? ReplayView{} : WindowView());
        const std::string text = request.json ? ReportJson(report).dump() + "\n" : ReportText(report);
        std::fputs(text.c_str(), stdout);
        // The report is already out by now, so a diverged playback prints it and still exits with
        // kExitFailed.
        if (!report.divergence.empty()) {
            std::fprintf(stderr, "powdermud replay: the playback went another way than the recording: %s\n",
                         report.divergence.c_str());
            return kExitFailed;
        }
        // Left out with --json, to keep standard output a single JSON object.
        if (!request.json)
            std::printf("Playback: %d checks of the world held, as recorded.\n", report.checksHeld);
        return kExitOk;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "powdermud replay: %s\n", e.what());
        return kExitFailed;
    }
}

}  // namespace pm::app
