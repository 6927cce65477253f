#include "app/GameHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <exception>
#include <memory>

#include <fmt/format.h>

#include "app/Backends.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
#include "game/ads/OverlayAdPresenter.h"
#include "game/core/Prefs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameServices.h"

namespace pm::app {
namespace {

void Say(const std::string& message) { std::fprintf(stderr, "powdermud: %s\n", message.c_str()); }

// The frame loop of a headless run: the clock steps 1/60 s a frame, so a run is repeatable.
int RunHeadless(Engine& engine, StepClock& clock, const LaunchOptions& options, ScriptPlayer* player) {
    int64_t frames = 0;
    while (!engine.QuitRequested()) {
        if (player) {
            const ScriptPlayer::Status status = player->BeforeFrame();
            if (status == ScriptPlayer::Status::Failed) {
                Say(player->Failure());
                return kExitFailed;
            }
            if (status == ScriptPlayer::Status::Passed) return kExitOk;
        }
        if (options.frames && frames >= *options.frames) break;
        clock.Step();
        engine.Frame();
        if (++frames == 1 && options.afterFirstFrame) options.afterFirstFrame();
    }
    return kExitOk;
}

// The frame loop of play: the monotonic clock, window events every turn (also while paused, when no
// frames run), and a sleep to the target frame rate when the display does not pace the frames.
int RunWindowed(Engine& engine, Backends& backends, Application& application, const LaunchOptions& options) {
    int64_t frames = 0;
    Clock& clock = engine.GetClock();
    while (!engine.QuitRequested() && !application.QuitRequested()) {
        if (!backends.PumpEvents()) break;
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

    const std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataFolder();
    try {
        PrepareDataFolder(dataDir);
    } catch (const std::exception& e) {
        Say(e.what());
        return kExitFailed;
    }

    Settings settings;
    RegisterEngineSettings(settings);
    RegisterPhysicsSettings(settings);
    game::RegisterGameSettings(settings);
    try {
        settings.LoadFile(dataDir / Settings::kFileName);
    } catch (const SettingsError& e) {
        Say(e.what());
        return kExitFailed;
    }
    try {
        settings.ApplyOverrides(options.settings);
    } catch (const SettingsError& e) {
        Say(e.what());
        return kExitUsage;
    }

    Log::SetStderr(settings.GetBool("log.stderr"));
    std::unique_ptr<LogFile> logFile;
    std::unique_ptr<Store> store;
    std::unique_ptr<Application> app;
    try {
        logFile = std::make_unique<LogFile>(dataDir / LogFile::kFileName,
                                            static_cast<std::uintmax_t>(settings.GetInt("log.max_bytes")));
        store = std::make_unique<Store>(dataDir);
        app = std::make_unique<Application>(Application::OptionsFrom(settings, dataDir));
    } catch (const std::exception& e) {
        Say(e.what());
        return kExitFailed;
    }
    Application& application = *app;

    std::unique_ptr<Clock> clock;
    if (options.headless)
        clock = std::make_unique<StepClock>();
    else
        clock = std::make_unique<MonotonicClock>();
    Engine engine(*clock, game::MakeSceneTable());
    engine.Provide<Store>(store.get());
    engine.Provide<Application>(&application);
    engine.Provide<Settings>(&settings);
    engine.AddSystem(FramePhase::Commit, [&] { store->CommitFrame(); });
    PhysicsSystem physics(engine);
    physics.SetDebugDraw(settings.GetBool("physics.debug_draw"));

    std::unique_ptr<Backends> backends;
    try {
        BackendChoice choice;
        choice.headless = options.headless;
        choice.render = !options.headless || settings.GetString("render.headless") == "offscreen";
        backends = std::make_unique<Backends>(engine, application, settings, choice);
    } catch (const std::exception& e) {
        Say(e.what());
        return kExitFailed;
    }
    game::BindPrefs(store.get());
    std::unique_ptr<game::GameServices> services;
    try {
        auto rumble = [&backends](uint16_t low, uint16_t high, uint32_t ms) { return backends->Rumble(low, high, ms); };
        services = std::make_unique<game::GameServices>(
            engine, settings, *store, application, std::make_unique<game::OverlayAdPresenter>(backends->Ui()), rumble);
    } catch (const std::exception& e) {
        Say(e.what());
        game::BindPrefs(nullptr);
        return kExitFailed;
    }

    std::unique_ptr<ScriptPlayer> player;
    if (script)
        player = std::make_unique<ScriptPlayer>(
            std::move(*script), ScriptHost{engine, *store, application, *clock, *services, *backends});

    int exitCode = kExitOk;
    const std::string& boot = engine.Scenes().Find(game::kBootSceneIndex)->name;
    if (!engine.LoadSceneNow(boot)) {
        exitCode = kExitFailed;
    } else if (options.headless) {
        exitCode = RunHeadless(engine, static_cast<StepClock&>(*clock), options, player.get());
    } else {
        exitCode = RunWindowed(engine, *backends, application, options);
    }
    engine.Shutdown();
    player.reset();
    services.reset();
    backends.reset();
    game::BindPrefs(nullptr);
    return exitCode;
}

}  // namespace pm::app
