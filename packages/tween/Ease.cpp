/*
 * Evaluates ease curves and converts between a curve and its name. EaseValue settles the two ends
 * first and then picks a formula, so the formulas only have to hold between 0 and 1. Power and
 * bounce curves share helpers, while the others are written out in place. The name functions all
 * read one table indexed by the enum's value, so the table and the enum must keep the same order.
 */
#include "packages/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace pm::tween {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;          // about a 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;
// Used as a factor on the angle: 10 * t times this makes a full swing in 0.3 of the tween's time.
constexpr float kElasticPeriod = 2 * kPi / 3;
// With 20 * t in the in-out curve, a full swing takes 0.225 of the time.
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Expects t in 0..1. The factor n is d squared, so the first parabola reaches exactly 1 at t = 1 /
// d, where the first bounce begins.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    // Four parabolas, each bounce lower: (centre of the bounce, height left below 1).
    if (t < 1 / d) return n * t * t;
    // Each bounce starts and ends at height 1. At t = 2 / d the second parabola gives 0.25 + 0.75
    // and the third 0.0625 + 0.9375, so the pieces join without a jump.
    const auto bounce = [&](float centre, float top) { return n * (t - centre / d) * (t - centre / d) + top; };
    if (t < 2 / d) return bounce(1.5f, 0.75f);
    if (t < 2.5f / d) return bounce(2.25f, 0.9375f);
    return bounce(2.625f, 0.984375f);
}

// In, out and in-out of a power curve t^n.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// The in curve turned half round: for n = 2, t = 0.25 gives 1 - 0.5625 = 0.4375.
float OutPow(float t, int n) { return 1 - std::pow(1 - t, static_cast<float>(n)); }
// The factor 2^(n-1) brings the first half to 0.5 at the middle, where the second half takes over:
// for n = 3, 4 * 0.125 = 0.5.
float InOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
}

// Must follow the order of Ease. An extra name does not compile, but one too few does, and leaves
// the last entry empty.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};

}  // namespace

float EaseValue(Ease ease, float t) {
    // Every curve starts at 0 and ends at 1; pinning the ends makes a tween land exactly on its target.
    if (t <= 0) return 0;
    // The exponential curves need this: at 1 the formula of OutExpo gives 1 - 2^-10, about 0.999.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        // The circle curves take roots that stay real only for t within 0..1, which the two checks
        // above ensure.
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        // The squared term wins early on, so the curve first runs backwards: at t = 0.5 it is
        // about -0.088.
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBackInOut;
            return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                            : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (2 * t - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            // The offset 10.75 puts the sine at -1 when t = 1, so the curve meets its target at
            // the peak of a swing.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic:
            // At t = 0.5 the power is 1 and the sine -1, so both halves give 0.5 and join there.
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half runs the whole bounce at double speed and half height: t = 0.25 gives (1 -
        // OutBounce(0.5)) / 2, about 0.117.
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that is no enumerator; it is then eased linearly.
    return t;
}

// The index is not checked, so ease must be one of the enumerators.
std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

// The index of the match is the enum's value: "easeInQuad" is entry 4, Ease::InQuad. An unknown
// name gives nullopt.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

// The text is joined once, on the first call, and kept in a static, so the returned view stays
// valid after the call.
std::string_view EaseNames() {
    static const std::string joined = [] {
        std::string s;
        for (std::string_view name : kNames) s.append(s.empty() ? "" : ", ").append(name);
        return s;
    }();
    return joined;
}

}  // namespace pm::tween
