#pragma once
#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "packages/tween/TweenEngine.h"

namespace pm::tween::testing {

// An engine on a stepped clock (1/60 s a frame, whole seconds on whole frames) with its tween engine.
struct TweenFixture : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    TweenEngine tweens{engine};
    LogCapture log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    // Runs frames until `seconds` of real time have passed since the first frame.
    void RunUntil(double seconds) {
        while (engine.GetTime().RealMicros() < SecondsToMicros(seconds)) Frames(1);
    }
    Transform& Make(std::string name) { return engine.CreateObject(std::move(name)).GetTransform(); }
};

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Angles as the same turn: 300 and -60 are one.
inline ::testing::AssertionResult SameAngles(glm::vec3 actual, glm::vec3 expected, float tolerance = 0.05f) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(std::remainder(actual[i] - expected[i], 360.0f)) > tolerance)
            return ::testing::AssertionFailure()
                   << "angles (" << actual.x << ", " << actual.y << ", " << actual.z << ") are not (" << expected.x
                   << ", " << expected.y << ", " << expected.z << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace pm::tween::testing
