#include "app/GameHost.h"

#include <cstdio>
#include <exception>
#include <memory>

#include <fmt/format.h>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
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
        ++frames;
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

    if (!options.headless) {
        Say("this build has no window yet; run it with --headless");
        return kExitFailed;
    }

    StepClock clock;
    Engine engine(clock, game::MakeSceneTable());
    engine.Provide<Store>(store.get());
    engine.Provide<Application>(&application);
    engine.Provide<Settings>(&settings);
    game::BindPrefs(store.get());
    engine.AddSystem(FramePhase::Commit, [&] { store->CommitFrame(); });
    game::GameServices services(engine, settings, *store, application);

    std::unique_ptr<ScriptPlayer> player;
    if (script) player = std::make_unique<ScriptPlayer>(std::move(*script), ScriptHost{engine, *store, application, clock, services});

    int exitCode = kExitOk;
    const std::string& boot = engine.Scenes().Find(game::kBootSceneIndex)->name;
    if (!engine.LoadSceneNow(boot)) {
        exitCode = kExitFailed;
    } else {
        exitCode = RunHeadless(engine, clock, options, player.get());
    }
    engine.Shutdown();
    game::BindPrefs(nullptr);
    return exitCode;
}

}  // namespace pm::app
