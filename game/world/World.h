#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/OpenMixer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "game/world/Backends.h"
#include "game/world/GameServices.h"

namespace pm {
class Clock;
class Engine;
class LogFile;
class PhysicsSystem;
class StepClock;
class Store;
}  // namespace pm

namespace pm::game {

// What one start of the game is made of. The defaults are a quiet world for tests: settings at
// their defaults, no GL, a silent mixer, the headless ad presenter, the logs left as they are.
struct WorldOptions {
    std::filesystem::path dataFolder;  // made if need be: the store, the event log, settings.toml, the log
    Screen screen = Screen::None;      // a window runs on the monotonic clock, every other screen on 1/60 s steps
    bool steppedClock = false;         // a window on the stepped clock too (a replay's playback sets the times)
    MixerChoice sound = MixerChoice::Silent;
    bool settingsFile = false;          // read settings.toml in the data folder first
    std::vector<std::string> settings;  // KEY=VALUE, winning over the file
    // The logs as the settings say: standard error (log.stderr) and the capped file in the data folder.
    bool gameLogs = false;
    // The ads drawn on the UI's overlay with real buttons; else kept by the headless presenter, whose
    // controls scripted play taps by name.
    bool overlayAds = false;
    std::function<void(Store&)> beforeServices;  // writes made before the services read the store
    Launcher launcher;  // what opens a URL; empty: the system's handler
    std::unique_ptr<haptics::HapticOutput> haptics;  // takes the haptic patterns instead of a gamepad
    std::unique_ptr<analytics::EventSink> analytics;  // takes the analytics lines instead of the event log
};

// A start-up that cannot go on: the message names the cause; `usage` when it lies in what was asked
// for (a bad --set), not in the machine.
class WorldError : public std::runtime_error {
public:
    WorldError(const std::string& message, bool usage) : std::runtime_error(message), usage_(usage) {}
    bool Usage() const { return usage_; }

private:
    bool usage_;
};

// The game's start-up wiring in one place: settings, logs, store, application, clock, engine with the
// scene table, physics, the backends (screen, input and UI, audio, web) and the game services, each
// provided to the engine, torn down in the reverse order. The game host, the tests and the benchmarks all start
// the game through this.
class World {
public:
    // Throws WorldError.
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Settings& GetSettings() { return settings_; }
    Store& GetStore() const { return *store_; }
    Application& GetApplication() const { return *application_; }
    Engine& GetEngine() const { return *engine_; }
    Clock& GetClock() const { return *clock_; }
    Backends& GetBackends() const { return *backends_; }
    GameServices& Services() const { return *services_; }
    // The stepped clock of a world without a window; null with a window.
    StepClock* SteppedClock() const { return stepped_; }

    // Loads the first scene of the table now; false (after the error line) when it cannot load.
    bool LoadBootScene();
    // One frame, 1/60 s later on the stepped clock.
    void Frame();

private:
    Settings settings_;
    std::unique_ptr<LogFile> logFile_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Clock> clock_;
    StepClock* stepped_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<Backends> backends_;
    std::unique_ptr<GameServices> services_;
};

}  // namespace pm::game
