#pragma once
// A whole-game fixture for the race behaviours, free for every race test to use: the game as the host
// starts it (game/world) on a stepped clock at 1280x720, analytics lines kept in memory, haptic
// patterns recorded, with or without the boot scene's ad orchestrator. `UseRaceScene` puts a scene
// the test builds by hand in place of "GameplayDirt", so a test holds only the objects it is about.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/GameManager.h"
#include "game/world/GameServices.h"
#include "game/world/World.h"
#include "packages/ads/AdPresenter.h"
#include "packages/analytics/EventSink.h"
#include "packages/haptics/HapticOutput.h"
#include "tests/support/TempDir.h"

namespace pm::testing {

struct RaceWorld : ::testing::Test {
    TempDir dir;
    LogCapture log;
    std::unique_ptr<game::World> world;
    Engine* engine = nullptr;
    Store* store = nullptr;
    Application* app = nullptr;
    ui::UiSystem* ui = nullptr;
    AudioListener* listener = nullptr;
    haptics::RecorderOutput* haptic = nullptr;
    analytics::MemorySink* sink = nullptr;
    size_t forgotten = 0;  // analytics lines before this are not reported

    // `settings` are KEY=VALUE over the defaults; `prefs` are stored before the game reads the store.
    // With `withAds` the boot scene runs first (about 6 s): its ad orchestrator stays for the race.
    void Start(std::vector<std::string> settings = {}, std::vector<std::pair<std::string, int>> prefs = {},
               bool withAds = false) {
        auto& gm = game::GameManager::Instance();
        gm.isVibrate = gm.isSound = gm.isMusic = true;
        gm.Mode = 1;
        gm.Bike = 1;
        gm.gameover = gm.win = gm.bikesUnlock = false;
        gm.CountForRateUs = 0;
        forgotten = 0;

        world.reset();  // one game at a time owns the data folder
        game::WorldOptions options;
        options.dataFolder = dir.Path();
        options.settings = {"consent.region=other", "ads.sim.app_open.fill_rate=0", "window.width=1280",
                            "window.height=720", "device.memory_mb=4096", "ads.sim.interstitial.closable_after_s=0",
                            "ads.sim.secondary_interstitial.closable_after_s=0"};
        options.settings.insert(options.settings.end(), settings.begin(), settings.end());
        options.beforeServices = [prefs](Store& s) {
            for (const auto& [key, value] : prefs) s.Set(key, value);
        };
        auto recorder = std::make_unique<haptics::RecorderOutput>([this] { return world->GetClock().NowMicros(); });
        haptic = recorder.get();
        options.haptics = std::move(recorder);
        auto memory = std::make_unique<analytics::MemorySink>();
        sink = memory.get();
        options.analytics = std::move(memory);
        world = std::make_unique<game::World>(std::move(options));
        engine = &world->GetEngine();
        store = &world->GetStore();
        app = &world->GetApplication();
        ui = &world->GetBackends().Ui();
        listener = &world->GetBackends().Listener();
        if (withAds) {
            ASSERT_TRUE(engine->LoadSceneNow("Boot"));
            Run(6);
            ASSERT_NE(game::MobAdsNetwork::instance, nullptr);
        }
    }

    // Builds `build` whenever "GameplayDirt" loads (also when a race reloads itself by its index).
    void UseRaceScene(std::function<void(Engine&)> build) { engine->MutableScenes().SetBuilder("GameplayDirt", std::move(build)); }

    void Load(const std::string& scene) { ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene; }
    void Frame() { world->Frame(); }
    // Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Frames until `done` holds (true) or `seconds` of real time have passed (false).
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    Object* Find(const std::string& name) const { return engine->Find(name); }
    bool Active(const std::string& name) const { return engine->Find(name) != nullptr; }

    // A finger's tap at the control's centre: it fails when something covers the control.
    void Tap(const std::string& name) {
        Object* control = engine->Find(name);
        ASSERT_NE(control, nullptr) << "no active control " << name;
        if (Object* cover = ui->CoveringElement(*control)) FAIL() << name << " is covered by " << cover->Name();
        auto at = ui->ScreenCentreOf(*control);
        ASSERT_TRUE(at.has_value()) << name;
        ui->Injected().PointerDown(*at, ui::UiSystem::kInjectedPointer);
        ui->Injected().PointerUp(*at, ui::UiSystem::kInjectedPointer);
        Frame();
    }

    // From here on the events below report only what is sent later.
    void ForgetSent() { forgotten = sink->Lines().size(); }
    // One frame, then the time scale it ran at (a new scale takes effect from the next frame).
    float ScaleAfterAFrame() {
        Frame();
        return engine->GetTime().TimeScale();
    }
    // The design events sent so far ("Category:Name:1").
    std::vector<std::string> Design() const {
        std::vector<std::string> out;
        for (size_t i = forgotten; i < sink->Lines().size(); ++i) {
            auto parsed = nlohmann::json::parse(sink->Lines()[i]);
            if (parsed["kind"] == "design") out.push_back(parsed["event_id"]);
        }
        return out;
    }
    // The progression events sent so far ("start 3", "complete 12", "fail 1").
    std::vector<std::string> Progression() const {
        std::vector<std::string> out;
        for (size_t i = forgotten; i < sink->Lines().size(); ++i) {
            auto parsed = nlohmann::json::parse(sink->Lines()[i]);
            if (parsed["kind"] == "progression")
                out.push_back(parsed["status"].get<std::string>() + " " + parsed["score"].dump());
        }
        return out;
    }
    // The full-screen ad on the headless presenter, if any.
    std::optional<ads::AdFormat> FullScreenAd() const {
        auto& presenter = dynamic_cast<ads::HeadlessAdPresenter&>(world->Services().Presenter());
        if (!presenter.FullScreen()) return std::nullopt;
        return presenter.FullScreen()->format;
    }
    // Haptic patterns begun so far, by name.
    std::vector<std::string> HapticPatterns() const {
        std::vector<std::string> out;
        for (const auto& r : haptic->Records())
            if (r.kind == haptics::RecorderOutput::Kind::Begin) out.push_back(r.pattern);
        return out;
    }
};

}  // namespace pm::testing
