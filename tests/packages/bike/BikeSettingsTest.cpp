/*
 * Checks which settings a bike accepts and how its deepest lean follows from maxTurn. Problem()
 * returns nothing for settings that can ride, and otherwise a sentence with the field, its value
 * and the permitted range, which is compared here word for word.
 */
#include "packages/bike/BikeSettings.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace pm::bike {
namespace {

// NaN makes every ordered comparison false, so a test for values that are too low or too high
// would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(BikeSettings, DefaultsRideAndTheDeepestLeanFollowsMaxTurn) {
    EXPECT_EQ(BikeSettings{}.Problem(), std::nullopt);
    BikeSettings s;
    s.maxTurn = 1.5f;
    // The lean is 28 degrees times maxTurn: 28 · 1.5 = 42.
    EXPECT_NEAR(s.MaxLean(), glm::radians(42.0f), 1e-6f);
    s.maxTurn = 1.1f;
    EXPECT_NEAR(s.MaxLean(), glm::radians(30.8f), 1e-6f);
}

TEST(BikeSettings, AValueThatCannotRideIsNamed) {
    struct Case {
        std::function<void(BikeSettings&)> spoil;
        const char* problem;
    };
    const Case cases[] = {
        {[](BikeSettings& s) { s.maxTurn = kNaN; }, "maxTurn is nan; it must be above 0 and at most 1.5"},
        {[](BikeSettings& s) { s.maxTurn = 1.6f; }, "maxTurn is 1.6; it must be above 0 and at most 1.5"},
        {[](BikeSettings& s) { s.LimitForwardSpeed = kInf; }, "LimitForwardSpeed is inf; it must be above 0 and at most 400"},
        {[](BikeSettings& s) { s.LimitForwardSpeed = 0; }, "LimitForwardSpeed is 0; it must be above 0 and at most 400"},
        {[](BikeSettings& s) { s.enginePower = -kInf; }, "enginePower is -inf; it must be above 0 and at most 1000"},
        {[](BikeSettings& s) { s.mass = 0; }, "mass is 0; it must be above 0 and at most 2000"},
        {[](BikeSettings& s) { s.inertia.z = kNaN; }, "inertia.z is nan; it must be above 0 and at most 10000"},
        {[](BikeSettings& s) { s.wheelRadius = 0.01f; }, "wheelRadius is 0.01; it must be at least 0.05 and at most 1"},
        {[](BikeSettings& s) { s.redlineRpm = 1000; }, "redlineRpm is 1000; it must be above 1500 and at most 30000"},
    };
    for (const Case& c : cases) {
        // Each case spoils one field of fresh defaults, so the message can only be about that
        // field.
        BikeSettings s;
        c.spoil(s);
        EXPECT_EQ(s.Problem(), std::optional<std::string>(c.problem));
    }
}

}  // namespace
}  // namespace pm::bike
