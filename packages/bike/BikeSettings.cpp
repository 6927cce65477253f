/*
 * Range-checks a bike's settings and turns the first one out of bounds into a sentence with its
 * name, value and bounds. One helper does the judging, so the functions for single garage values
 * and the full pass over a BikeSettings word their refusals alike. The full pass asks those three
 * functions first, then walks a table whose order matters, because some bounds are computed from
 * other settings. Nothing is clamped or changed.
 */
#include "packages/bike/BikeSettings.h"

#include <cmath>
#include <fmt/format.h>

#include "packages/bike/BikeMath.h"

namespace pm::bike {

namespace {
constexpr float kLeanPerTurn = glm::radians(28.0f);

struct Range {
    const char* name;
    float value;
    float min, max;  // inclusive; min excluded where `openMin`
    bool openMin;
};

std::optional<std::string> Check(const Range& r) {
    // An open minimum refuses the bound itself: a mass of 0 fails, while a dampingRatio of 0
    // passes.
    const bool below = r.openMin ? r.value <= r.min : r.value < r.min;
    // NaN makes `below` false, as every ordered comparison with it is, so passing that test alone
    // does not make a value good.
    if (std::isfinite(r.value) && !below && r.value <= r.max) return std::nullopt;
    // The wording follows the kind of bound: a maxTurn of 1.7 is told to be above 0, a wheelbase
    // of 0.2 to be at least 0.3.
    return fmt::format("{} is {}; it must be {} {} and at most {}", r.name, r.value, r.openMin ? "above" : "at least",
                       r.min, r.max);
}
}  // namespace

float BikeSettings::MaxLean() const {
    // In radians: the default maxTurn of 1.3 gives 36.4 degrees, about 0.635.
    return kLeanPerTurn * maxTurn;
}

// Needs no BikeSettings, so a value can be judged before it is stored.
std::optional<std::string> MaxTurnProblem(float maxTurn) {
    return Check({"maxTurn", maxTurn, 0.0f, 1.5f, true});
}
std::optional<std::string> SpeedLimitProblem(float kmh) {
    return Check({"LimitForwardSpeed", kmh, 0.0f, 400.0f, true});
}
std::optional<std::string> EnginePowerProblem(float kw) {
    return Check({"enginePower", kw, 0.0f, 1000.0f, true});
}

// The table is filled from the current values on each call. With a wheelbase of 1.45,
// centerOfMass.z may run from -0.58 to 0.58; with a bodySize.y of 0.8, bodyCenter.y must be above
// 0.4.
std::optional<std::string> BikeSettings::Problem() const {
    if (auto p = MaxTurnProblem(maxTurn)) return p;
    if (auto p = SpeedLimitProblem(LimitForwardSpeed)) return p;
    if (auto p = EnginePowerProblem(enginePower)) return p;
    // Lengths others are measured against come first.
    const Range ranges[] = {
        {"wheelbase", wheelbase, 0.3f, 5.0f, false},
        {"wheelRadius", wheelRadius, 0.05f, 1.0f, false},
        {"idleRpm", idleRpm, 0.0f, 10000.0f, true},
        {"bodySize.y", bodySize.y, 0.0f, 5.0f, true},
        {"mass", mass, 0.0f, 2000.0f, true},
        {"centerOfMass.y", centerOfMass.y, wheelRadius, 2.0f, true},
        {"centerOfMass.z", centerOfMass.z, -0.4f * wheelbase, 0.4f * wheelbase, false},
        {"inertia.x", inertia.x, 0.0f, 1e4f, true},
        {"inertia.y", inertia.y, 0.0f, 1e4f, true},
        {"inertia.z", inertia.z, 0.0f, 1e4f, true},
        {"bodySize.x", bodySize.x, 0.0f, 5.0f, true},
        {"bodySize.z", bodySize.z, 0.0f, 5.0f, true},
        {"bodyCenter.y", bodyCenter.y, 0.5f * bodySize.y, 5.0f, true},
        {"suspensionTravel", suspensionTravel, 0.02f, 1.0f, false},
        {"frontFrequency", frontFrequency, 0.3f, 10.0f, false},
        {"rearFrequency", rearFrequency, 0.3f, 10.0f, false},
        {"dampingRatio", dampingRatio, 0.0f, 3.0f, false},
        {"steerLockDegrees", steerLockDegrees, 0.0f, 60.0f, true},
        {"casterDegrees", casterDegrees, 0.0f, 45.0f, false},
        {"leanFrequency", leanFrequency, 0.0f, 5.0f, true},
        {"leanDampingRatio", leanDampingRatio, 0.0f, 3.0f, false},
        {"maxLeanTorque", maxLeanTorque, 0.0f, 1e6f, false},
        {"steerAssist", steerAssist, 0.0f, 100.0f, false},
        {"tyreGrip", tyreGrip, 0.0f, 5.0f, false},
        {"corneringStiffness", corneringStiffness, 0.0f, 100.0f, true},
        {"brakeDeceleration", brakeDeceleration, 0.0f, 50.0f, false},
        {"redlineRpm", redlineRpm, idleRpm, 30000.0f, true},
        {"gearSpread", gearSpread, 1.0f, 10.0f, false},
        {"engineBraking", engineBraking, 0.0f, 20.0f, false},
        {"reverseSpeed", reverseSpeed, 0.0f, 100.0f, false},
        {"dragArea", dragArea, 0.0f, 10.0f, false},
        {"rollingResistance", rollingResistance, 0.0f, 1.0f, false},
        {"downforce", downforce, 0.0f, 3.0f, false},
        {"airRollDamping", airRollDamping, 0.0f, 100.0f, false},
        {"airPitchDamping", airPitchDamping, 0.0f, 100.0f, false},
        {"airUpright", airUpright, 0.0f, 1000.0f, false},
        {"fallDegrees", fallDegrees, 10.0f, 180.0f, false},
        {"fallSeconds", fallSeconds, 0.0f, 10.0f, false},
        {"hitFallSpeed", hitFallSpeed, 0.0f, 400.0f, true},
    };
    // Stops at the first failure, so a bound computed from a bad setting is never reported: the
    // setting it comes from is refused earlier. A new entry whose bound uses another setting must
    // stand below that setting.
    for (const Range& r : ranges)
        if (auto p = Check(r)) return p;
    return std::nullopt;
}

}  // namespace pm::bike
