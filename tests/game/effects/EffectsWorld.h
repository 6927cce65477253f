#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentMixer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "packages/tween/TweenEngine.h"

namespace pm::game::testing {

// An engine on a stepped clock (1/60 s a frame, whole seconds on whole frames) with its tween
// engine, the UI on a 1920x1080 screen, the null renderer and a silent mixer with its listener.
struct EffectsWorld : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    tween::TweenEngine tweens{engine};
    Input input;
    ui::UiSystem ui{engine, input};
    RenderSystem render{engine, nullptr};
    SilentMixer mixer;
    AudioListener listener{engine, mixer};
    LogCapture log;

    EffectsWorld() {
        ui.SetScreenSize({1920, 1080});
        render.SetScreenSize({1920, 1080});
    }
    ~EffectsWorld() override { engine.Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Frames until `seconds` of game time have passed since the first frame.
    void RunUntil(double seconds) {
        while (engine.GetTime().GameMicros() < SecondsToMicros(seconds)) Frames(1);
    }
    double Now() const { return engine.GetTime().GameTime(); }
    // Game time runs at `scale` from the next frame on; that frame is run.
    void SetTimeScale(float scale) {
        engine.GetTime().SetTimeScale(scale);
        Frames(1);
    }
    int64_t NowMicros() const { return engine.GetTime().GameMicros(); }
    // Runs frames until `seconds` of game time after `startMicros`, and checks that `happened` held
    // first in the first frame at or after that time, and in no frame before.
    ::testing::AssertionResult HappensAt(const std::function<bool()>& happened, int64_t startMicros, double seconds) {
        const int64_t due = startMicros + SecondsToMicros(seconds);
        while (NowMicros() < due) {
            if (happened()) return ::testing::AssertionFailure() << "it happened already at " << Now() << " s";
            Frames(1);
        }
        if (!happened()) return ::testing::AssertionFailure() << "it had not happened at " << Now() << " s";
        return ::testing::AssertionSuccess();
    }

    // Objects made in `build` get their created and enabled hooks when it returns, as in a scene.
    void Build(const std::function<void()>& build) { engine.BuildObjects(build); }
    Object& Make(const std::string& name, Object* parent = nullptr) {
        return engine.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // A screen-space canvas and a UI element on it at `at`.
    Object& Element(const std::string& name, glm::vec2 at) {
        Object& canvas = Make("Canvas");
        canvas.AddComponent<ui::Canvas>().match = 1;
        canvas.AddComponent<ui::RectTransform>();
        Object& element = Make(name, &canvas);
        element.AddComponent<ui::RectTransform>().At(at).Size({400, 300});
        return element;
    }
};

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same turn, whichever angles name it.
inline ::testing::AssertionResult SameTurn(glm::quat actual, glm::vec3 expectedEuler, float toleranceDegrees = 0.05f) {
    const glm::quat expected = Transform::QuatFromEuler(expectedEuler);
    const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(actual, expected)))));
    if (degrees <= toleranceDegrees) return ::testing::AssertionSuccess();
    const glm::vec3 e = Transform::EulerFromQuat(actual);
    return ::testing::AssertionFailure() << "turned (" << e.x << ", " << e.y << ", " << e.z << "), " << degrees
                                         << " degrees from (" << expectedEuler.x << ", " << expectedEuler.y << ", "
                                         << expectedEuler.z << ")";
}

}  // namespace pm::game::testing
