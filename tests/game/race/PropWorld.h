#pragma once
// An engine on a stepped clock (1/60 s a frame) with physics, tweens, input (pointer events pushed
// through ui.Injected()), the null renderer on a 1280x720 screen and captured logs: enough for the race's small
// behaviours and the rider figures, without a whole game.
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "packages/tween/TweenEngine.h"

namespace pm::game::testing {

struct PropWorld : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    PhysicsSystem physics{engine};
    tween::TweenEngine tweens{engine};
    Input input;
    ui::UiSystem ui{engine, input};
    RenderSystem render{engine, nullptr};
    LogCapture log;

    PropWorld() {
        ui.SetScreenSize({1280, 720});
        render.SetScreenSize({1280, 720});
    }
    ~PropWorld() override { engine.Shutdown(); }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    double Now() const { return engine.GetTime().GameTime(); }
    // Objects made in `build` get their created and enabled hooks when it returns, as in a scene.
    void Build(const std::function<void()>& build) { engine.BuildObjects(build); }
    Object& Make(const std::string& name, Object* parent = nullptr) {
        return engine.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
};

}  // namespace pm::game::testing
