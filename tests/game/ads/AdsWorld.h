#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/store/Store.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/Prefs.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameServices.h"
#include "packages/ads/AdPresenter.h"
#include "tests/support/TempDir.h"

namespace pm::game::testing {

// The game as it starts: its settings (with overrides), store, application, engine with the real
// scene table and the game services on a stepped clock. The main menu gets a stand-in content so
// its load can be seen and timed. Logs are captured from before the services start.
struct AdsWorld {
    struct Options {
        std::vector<std::string> settings;
        std::function<void(Store&)> seed;  // writes made before the services read the store
    };

    explicit AdsWorld(Options options = {}) : store(folder.Path()), application(AppOptions(folder, launched)) {
        RegisterEngineSettings(settings);
        RegisterGameSettings(settings);
        settings.ApplyOverrides(options.settings);
        if (options.seed) options.seed(store);
        BindPrefs(&store);
        engine.Provide<Store>(&store);
        engine.Provide<Application>(&application);
        engine.Provide<Settings>(&settings);
        engine.MutableScenes().SetBuilder("0_MainMenu", [this](Engine& e) {
            e.CreateObject("MainMenu");
            menuLoadsAt.push_back(e.GetTime().RealTime());
        });
        services = std::make_unique<GameServices>(engine, settings, store, application);
    }
    ~AdsWorld() {
        engine.Shutdown();
        services.reset();
        BindPrefs(nullptr);
    }

    static Application::Options AppOptions(const pm::testing::TempDir& folder,
                                           std::vector<std::vector<std::string>>& launched) {
        Application::Options options;
        options.dataFolder = folder.Path();
        options.memoryMB = 4096;
        options.launcher = [&launched](const std::vector<std::string>& argv, std::string&) {
            launched.push_back(argv);
            return true;
        };
        return options;
    }

    void Boot() { engine.LoadSceneNow("Boot"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Runs frames until `seconds` of real time have passed since the first frame.
    void RunUntil(double seconds) {
        while (engine.GetTime().RealTime() + 1e-9 < seconds) Frames(1);
    }
    void Run(double seconds) { RunUntil(engine.GetTime().RealTime() + seconds); }
    bool Tap(std::string_view control) { return services->TapOverlayControl(control); }

    MobAdsNetwork& Ads() const { return *MobAdsNetwork::instance; }
    ads::HeadlessAdPresenter& Presenter() const { return dynamic_cast<ads::HeadlessAdPresenter&>(services->Presenter()); }
    std::optional<ads::AdFormat> OnScreen() const {
        const auto& shown = Presenter().FullScreen();
        return shown ? std::optional(shown->format) : std::nullopt;
    }
    std::string OnScreenNetwork() const {
        const auto& shown = Presenter().FullScreen();
        return shown ? shown->network : "";
    }
    size_t Count(std::string_view line) const {
        return static_cast<size_t>(std::count_if(capture.Lines().begin(), capture.Lines().end(),
                                                 [&](const LogCapture::Line& l) { return l.text == line; }));
    }

    LogCapture capture;
    pm::testing::TempDir folder;
    Settings settings;
    std::vector<std::vector<std::string>> launched;
    Store store;
    Application application;
    StepClock clock;
    Engine engine{clock, MakeSceneTable()};
    std::vector<double> menuLoadsAt;  // real seconds at each load of the main menu
    std::unique_ptr<GameServices> services;
};

}  // namespace pm::game::testing
