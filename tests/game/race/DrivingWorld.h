#pragma once
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/UiSystem.h"
#include "game/race/Controller_bike_yul.h"
#include "game/scenes/RaceSceneParts.h"
#include "packages/bike/BikePhysics.h"

namespace pm::game::testing {

// The race's driving controls as the race scene builds them, over a bike with no body (its inputs are
// what matters), on a 1920x1080 screen, 60 frames a second. Fingers and keys come in through the UI.
struct DrivingWorld : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    Input input;
    ui::UiSystem ui{engine, input};
    LogCapture log;
    RaceSceneParts parts{.engine = engine, .mode = tracks::TrackMode::Dirt, .level = 1, .quality = 2, .track = nullptr};
    bike::BikePhysics* bike = nullptr;
    bool shownWhenBuilt = true;

    DrivingWorld() {
        ui.SetScreenSize({1920, 1080});
        engine.BuildObjects([&] {
            Object& player = engine.CreateObject("Player");
            bike = &player.AddComponent<bike::BikePhysics>();
            parts.player = &player;
            BuildRaceControls(parts);
        });
        shownWhenBuilt = parts.mobileControls->ActiveInHierarchy();
        parts.mobileControls->SetActive(true);
    }
    ~DrivingWorld() override { engine.Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    Controller_bike_yul& Button(const std::string& name) {
        return *engine.FindIncludingInactive(name)->GetComponent<Controller_bike_yul>();
    }
    // A finger (its own pointer) down or up at the centre of the button; it arrives with the next frame.
    void Finger(const std::string& name, bool down, PointerId pointer = 1) {
        const auto centre = ui.ScreenCentreOf(*engine.Find(name));
        ASSERT_TRUE(centre) << name;
        if (down)
            ui.Injected().PointerDown(*centre, pointer);
        else
            ui.Injected().PointerUp(*centre, pointer);
    }
    void KeyDown(Key key) { ui.Injected().KeyDown(key); }
    void KeyUp(Key key) { ui.Injected().KeyUp(key); }
};

}  // namespace pm::game::testing
