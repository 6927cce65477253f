#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/world/World.h"
#include "packages/analytics/EventSink.h"
#include "packages/haptics/HapticOutput.h"
#include "tests/support/TempDir.h"

namespace pm::testing {

// The game as it starts (game/world) on a stepped clock, with everything the menus reach and the UI
// at 1920x1080, in a data folder of its own: URLs handed to the system are recorded, not opened;
// haptic patterns are recorded and analytics lines kept in memory.
struct MenuWorld : ::testing::Test {
    TempDir dir;
    std::vector<std::string> opened;  // URLs handed to the system
    haptics::RecorderOutput* haptic = nullptr;
    analytics::MemorySink* sink = nullptr;
    LogCapture log;
    game::World world{Options()};
    Engine& engine = world.GetEngine();
    StepClock& clock = *world.SteppedClock();
    Store& store = world.GetStore();
    Application& app = world.GetApplication();
    ui::UiSystem& ui = world.GetBackends().Ui();
    AudioListener& listener = world.GetBackends().Listener();
    game::SoundBank& bank = world.GetBackends().Sounds();

    game::WorldOptions Options() {
        game::WorldOptions options;
        options.dataFolder = dir.Path();
        options.settings = {"device.memory_mb=4096", "window.width=1920", "window.height=1080"};
        options.launcher = [this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        };
        // The recorder reads the world's clock once the world stands.
        auto recorder = std::make_unique<haptics::RecorderOutput>([this] { return world.GetClock().NowMicros(); });
        haptic = recorder.get();
        options.haptics = std::move(recorder);
        auto memory = std::make_unique<analytics::MemorySink>();
        sink = memory.get();
        options.analytics = std::move(memory);
        return options;
    }

    MenuWorld() {
        auto& gm = game::GameManager::Instance();
        gm.isVibrate = gm.isSound = gm.isMusic = true;
        gm.Mode = 1;
        gm.Bike = 1;
        gm.activeScene = 0;
        gm.isFromMenu = false;
        gm.timeCounter = 60;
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
