#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentMixer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/Prefs.h"
#include "game/core/SoundBank.h"
#include "game/scenes/GameScenes.h"
#include "packages/analytics/AnalyticsService.h"
#include "packages/haptics/HapticsService.h"
#include "tests/support/TempDir.h"

namespace pm::testing {

// The game's scene table on a stepped clock, with everything the menus reach: the store, the
// application's facilities (URLs recorded, not opened), input and UI at 1920x1080, a silent mixer
// with the listener, the sound bank, recorded haptics and analytics kept in memory.
struct MenuWorld : ::testing::Test {
    TempDir dir;
    StepClock clock;
    Store store{dir.Path()};
    std::vector<std::string> opened;  // URLs handed to the system
    Application app{Application::Options{
        .dataFolder = dir.Path(),
        .launcher = [this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        },
        .memoryMB = 4096}};
    Engine engine{clock, game::MakeSceneTable()};
    Input input;
    ui::UiSystem ui{engine, input};
    SilentMixer mixer;
    AudioListener listener{engine, mixer};
    game::SoundBank bank{mixer.Format()};
    haptics::RecorderOutput* haptic = nullptr;
    std::unique_ptr<haptics::HapticsService> haptics;
    analytics::MemorySink* sink = nullptr;
    std::unique_ptr<analytics::AnalyticsService> analyticsService;
    LogCapture log;

    MenuWorld() {
        engine.Provide<Store>(&store);
        engine.Provide<Application>(&app);
        engine.Provide<game::SoundBank>(&bank);
        game::BindPrefs(&store);
        engine.AddSystem(FramePhase::Commit, [this] { store.CommitFrame(); });
        auto out = std::make_unique<haptics::RecorderOutput>([this] { return clock.NowMicros(); });
        haptic = out.get();
        haptics = std::make_unique<haptics::HapticsService>([this] { return clock.NowMicros(); }, std::move(out));
        engine.Provide<haptics::HapticsService>(haptics.get());
        auto ownedSink = std::make_unique<analytics::MemorySink>();
        sink = ownedSink.get();
        analyticsService = std::make_unique<analytics::AnalyticsService>(
            analytics::AnalyticsOptions{.clockMicros = [this] { return clock.NowMicros(); },
                                        .newSessionId = [] { return std::string("menu-test"); }},
            std::move(ownedSink));
        analyticsService->Initialize();  // the main menu starts the session; every scene may be first here
        game::Analytics::Bind(analyticsService.get());
        auto& gm = game::GameManager::Instance();
        gm.isVibrate = gm.isSound = gm.isMusic = true;
        gm.Mode = 1;
        gm.Bike = 1;
        gm.activeScene = 0;
        gm.isFromMenu = false;
        gm.timeCounter = 60;
    }
    ~MenuWorld() override {
        engine.Shutdown();
        game::Analytics::Bind(nullptr);
        game::BindPrefs(nullptr);
    }

    void Load(const std::string& scene) { ASSERT_TRUE(engine.LoadSceneNow(scene)) << scene; }
    void Frame() {
        clock.Step();
        engine.Frame();
    }
    // Frames of 1/60 s until `seconds` have passed.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    Object* Find(const std::string& name) { return engine.Find(name); }
    bool Active(const std::string& name) { return engine.Find(name) != nullptr; }

    // A finger's tap at the control's centre, as a script taps: it fails when something covers it.
    void Tap(const std::string& name) {
        Object* control = engine.Find(name);
        ASSERT_NE(control, nullptr) << "no active control " << name;
        if (Object* cover = ui.CoveringElement(*control)) FAIL() << name << " is covered by " << cover->Name();
        auto at = ui.ScreenCentreOf(*control);
        ASSERT_TRUE(at.has_value()) << name;
        ui.Injected().PointerDown(*at, ui::UiSystem::kInjectedPointer);
        ui.Injected().PointerUp(*at, ui::UiSystem::kInjectedPointer);
        Frame();
    }
    // A touch at the control's centre, whatever covers it (what a finger on a covered control does).
    void TouchAt(const std::string& name) {
        Object* control = engine.Find(name);
        ASSERT_NE(control, nullptr) << "no active control " << name;
        auto at = ui.ScreenCentreOf(*control);
        ASSERT_TRUE(at.has_value()) << name;
        ui.Injected().PointerDown(*at, ui::UiSystem::kInjectedPointer);
        ui.Injected().PointerUp(*at, ui::UiSystem::kInjectedPointer);
        Frame();
    }
    // The back key, down for one frame.
    void Back() {
        ui.Injected().KeyDown(Key::Escape);
        Frame();
        ui.Injected().KeyUp(Key::Escape);
        Frame();
    }
    // The design events sent so far ("Category:Name:1").
    std::vector<std::string> Design() const {
        std::vector<std::string> out;
        for (const std::string& line : sink->Lines()) {
            auto parsed = nlohmann::json::parse(line);
            if (parsed["kind"] == "design") out.push_back(parsed["event_id"]);
        }
        return out;
    }
};

}  // namespace pm::testing
