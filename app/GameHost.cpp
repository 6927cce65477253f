#include "app/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/audio/OpenMixer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "game/race/RaceSeed.h"
#include "game/world/World.h"

namespace pm::app {
namespace {

void Say(const std::string& message) { std::fprintf(stderr, "powdermud: %s\n", message.c_str()); }

// The frame loop of a headless run: the clock steps 1/60 s a frame, so a run is repeatable.
int RunHeadless(game::World& world, const LaunchOptions& options, ScriptPlayer* player) {
    int64_t frames = 0;
    while (!world.GetEngine().QuitRequested()) {
        if (player) {
            const ScriptPlayer::Status status = player->BeforeFrame();
            if (status == ScriptPlayer::Status::Failed) {
                Say(player->Failure());
                return kExitFailed;
            }
            if (status == ScriptPlayer::Status::Passed) return kExitOk;
        }
        if (options.frames && frames >= *options.frames) break;
        world.Frame();
        if (++frames == 1 && options.afterFirstFrame) options.afterFirstFrame();
    }
    return kExitOk;
}

// The frame loop of play: the monotonic clock, window events every turn (also while paused, when no
// frames run), and a sleep to the target frame rate when the display does not pace the frames.
int RunWindowed(game::World& world, const LaunchOptions& options) {
    Engine& engine = world.GetEngine();
    Application& application = world.GetApplication();
    int64_t frames = 0;
    Clock& clock = world.GetClock();
    while (!engine.QuitRequested() && !application.QuitRequested()) {
        if (!world.GetBackends().PumpEvents()) break;
        if (options.frames && frames >= *options.frames) break;
        const int64_t start = clock.NowMicros();
        engine.Frame();
        if (++frames == 1 && options.afterFirstFrame) options.afterFirstFrame();
        const int64_t budget = kMicrosPerSecond / std::max(1, application.TargetFrameRate());
        const int64_t spent = clock.NowMicros() - start;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::microseconds(budget - spent));
    }
    return kExitOk;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    // The script is read first: a bad line is a usage error before anything starts.
    std::optional<Script> script;
    if (options.script) {
        try {
            script = Script::Load(*options.script);
        } catch (const ScriptError& e) {
            Say(e.what());
            return kExitUsage;
        }
    }

    game::WorldOptions world;
    world.dataFolder = options.dataDir ? *options.dataDir : DefaultDataFolder();
    world.screen = options.headless ? game::Screen::Headless : game::Screen::Window;
    world.sound = options.headless ? MixerChoice::HeadlessDevice : MixerChoice::Device;
    world.settingsFile = true;
    world.settings = options.settings;
    world.gameLogs = true;
    world.overlayAds = true;
    std::unique_ptr<game::World> game;
    try {
        game = std::make_unique<game::World>(std::move(world));
    } catch (const game::WorldError& e) {
        Say(e.what());
        return e.Usage() ? kExitUsage : kExitFailed;
    }

    // A script plays the same races every time: with no seed set, it rides them on a fixed one.
    constexpr std::int64_t kScriptedRaceSeed = 1;
    if (const std::int64_t seed = game->GetSettings().GetInt(game::kRaceSeedKey); seed != 0 || script)
        game::SeedRace(static_cast<std::uint64_t>(seed != 0 ? seed : kScriptedRaceSeed));

    std::unique_ptr<ScriptPlayer> player;
    if (script) player = std::make_unique<ScriptPlayer>(std::move(*script), *game);

    int exitCode = kExitOk;
    if (!game->LoadBootScene())
        exitCode = kExitFailed;
    else if (options.headless)
        exitCode = RunHeadless(*game, options, player.get());
    else
        exitCode = RunWindowed(*game, options);
    game->GetEngine().Shutdown();
    return exitCode;
}

}  // namespace pm::app
