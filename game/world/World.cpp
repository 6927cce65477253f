/*
 * Starts the game by building each layer on the ones before it, from the data folder and settings
 * up to the game services, and then runs it frame by frame. Steps that may fail go through
 * Starting, so callers have one exception type to catch. The engine is shut down before the layers
 * are taken apart.
 */
#include "game/world/World.h"

#include <cstdint>
#include <exception>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "game/ads/OverlayAdPresenter.h"
#include "game/core/Prefs.h"
#include "game/scenes/GameScenes.h"

namespace pm::game {
namespace {

// Runs `make`; any failure becomes a WorldError with its message.
template <class Make>
auto Starting(Make&& make, bool usage = false) {
    try {
        return make();
    } catch (const WorldError&) {
        // Rethrown as it is, to keep its own usage flag. This handler must precede the next one,
        // which would match a WorldError too.
        throw;
    } catch (const std::exception& e) {
        throw WorldError(e.what(), usage);
    }
}

}  // namespace

World::World(WorldOptions options) {
    const std::filesystem::path& data = options.dataFolder;
    Starting([&] { PrepareDataFolder(data); });

    RegisterEngineSettings(settings_);
    RegisterPhysicsSettings(settings_);
    RegisterGameSettings(settings_);
    if (options.settingsFile) Starting([&] { settings_.LoadFile(data / Settings::kFileName); });
    // Applied with or without a settings file. A failure here is marked as usage, because the
    // values came from the caller.
    Starting([&] { settings_.ApplyOverrides(options.settings); }, /*usage=*/true);

    // Comes after the file and the overrides, so that both can still change the log settings read
    // here.
    if (options.gameLogs) {
        Log::SetStderr(settings_.GetBool("log.stderr"));
        logFile_ = Starting([&] {
            return std::make_unique<LogFile>(data / LogFile::kFileName,
                                             static_cast<std::uintmax_t>(settings_.GetInt("log.max_bytes")));
        });
    }
    store_ = Starting([&] { return std::make_unique<Store>(data); });
    if (options.beforeServices) options.beforeServices(*store_);
    application_ = Starting([&] {
        Application::Options app = Application::OptionsFrom(settings_, data);
        if (options.launcher) app.launcher = std::move(options.launcher);
        return std::make_unique<Application>(std::move(app));
    });

    if (options.screen == Screen::Window && !options.steppedClock) {
        clock_ = std::make_unique<MonotonicClock>();
    } else {
        auto stepped = std::make_unique<StepClock>();
        // The raw pointer is taken before ownership moves into clock_, whose type is only Clock.
        // It stays null on the monotonic clock.
        stepped_ = stepped.get();
        clock_ = std::move(stepped);
    }
    engine_ = std::make_unique<Engine>(*clock_, MakeSceneTable());
    engine_->Provide<Store>(store_.get());
    engine_->Provide<Application>(application_.get());
    engine_->Provide<Settings>(&settings_);
    engine_->AddSystem(FramePhase::Commit, [store = store_.get()] { store->CommitFrame(); });
    physics_ = std::make_unique<PhysicsSystem>(*engine_);
    physics_->SetDebugDraw(settings_.GetBool("physics.debug_draw"));

    backends_ = Starting([&] {
        return std::make_unique<Backends>(*engine_, *application_, settings_, BackendChoice{options.screen, options.sound});
    });
    services_ = Starting([&] {
        ServiceOutputs outputs;
        // This presenter draws on the backends' UI, so the backends are made first and outlive the
        // services.
        if (options.overlayAds) outputs.presenter = std::make_unique<OverlayAdPresenter>(backends_->Ui());
        // Holds a plain pointer to the backends, valid because the destructor resets services_
        // before backends_.
        outputs.rumble = [backends = backends_.get()](uint16_t low, uint16_t high, uint32_t ms) {
            return backends->Rumble(low, high, ms);
        };
        outputs.haptics = std::move(options.haptics);
        outputs.analytics = std::move(options.analytics);
        return std::make_unique<GameServices>(*engine_, settings_, *store_, *application_, std::move(outputs));
    });
    BindPrefs(store_.get());
}

World::~World() {
    // Quit hooks still reach every service; then each part goes before what it stands on.
    engine_->Shutdown();
    // The explicit resets are needed because BindPrefs must be cleared between them. The clock,
    // application and store go later, with the members, as the engine was given pointers or
    // references to them.
    services_.reset();
    backends_.reset();
    physics_.reset();
    BindPrefs(nullptr);
    engine_.reset();
}

// LoadSceneNow takes a name, so the boot index is first looked up in the scene table, which must
// contain it.
bool World::LoadBootScene() { return engine_->LoadSceneNow(engine_->Scenes().Find(kBootSceneIndex)->name); }

void World::Frame() {
    // Stepped before the engine runs, so the frame sees the new time: 60 calls advance the stepped
    // clock by one second.
    if (stepped_) stepped_->Step();
    engine_->Frame();
}

}  // namespace pm::game
