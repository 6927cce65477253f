// The ease curves at sampled times against the published values of their equations.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "packages/tween/Ease.h"

namespace pm::tween {
namespace {

// One curve and its expected values; the row names its curve, so the table's order need not match
// the enum's.
struct Samples {
    Ease ease;
    std::vector<float> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// The rows can be checked against each other. An Out curve is its In curve turned round: OutQuad
// at 0.25 is 1 - InQuad at 0.75, or 1 - 0.5625 = 0.4375. An InOut curve is usually the In curve at
// double speed and half height: InOutQuad at 0.25 is 0.25 / 2 = 0.125. Back and Elastic do not
// follow that second rule, and both leave the range 0 to 1 on the way.
const std::vector<Samples> kCurves = {
    {Ease::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {Ease::InSine, {0, 0.07612, 0.292893, 0.617317, 1}},
    {Ease::OutSine, {0, 0.382683, 0.707107, 0.92388, 1}},
    {Ease::InOutSine, {0, 0.146447, 0.5, 0.853553, 1}},
    {Ease::InQuad, {0, 0.0625, 0.25, 0.5625, 1}},
    {Ease::OutQuad, {0, 0.4375, 0.75, 0.9375, 1}},
    {Ease::InOutQuad, {0, 0.125, 0.5, 0.875, 1}},
    {Ease::InCubic, {0, 0.015625, 0.125, 0.421875, 1}},
    {Ease::OutCubic, {0, 0.578125, 0.875, 0.984375, 1}},
    {Ease::InOutCubic, {0, 0.0625, 0.5, 0.9375, 1}},
    {Ease::InQuart, {0, 0.003906, 0.0625, 0.316406, 1}},
    {Ease::OutQuart, {0, 0.683594, 0.9375, 0.996094, 1}},
    {Ease::InOutQuart, {0, 0.03125, 0.5, 0.96875, 1}},
    {Ease::InQuint, {0, 0.000977, 0.03125, 0.237305, 1}},
    {Ease::OutQuint, {0, 0.762695, 0.96875, 0.999023, 1}},
    {Ease::InOutQuint, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InExpo, {0, 0.005524, 0.03125, 0.176777, 1}},
    {Ease::OutExpo, {0, 0.823223, 0.96875, 0.994476, 1}},
    {Ease::InOutExpo, {0, 0.015625, 0.5, 0.984375, 1}},
    {Ease::InCirc, {0, 0.031754, 0.133975, 0.338562, 1}},
    {Ease::OutCirc, {0, 0.661438, 0.866025, 0.968246, 1}},
    {Ease::InOutCirc, {0, 0.066987, 0.5, 0.933013, 1}},
    {Ease::InBack, {0, -0.064137, -0.087698, 0.18259, 1}},
    {Ease::OutBack, {0, 0.81741, 1.087697, 1.064137, 1}},
    {Ease::InOutBack, {0, -0.099682, 0.5, 1.099682, 1}},
    {Ease::InElastic, {0, -0.005524, -0.015625, 0.088388, 1}},
    {Ease::OutElastic, {0, 0.911612, 1.015625, 1.005524, 1}},
    {Ease::InOutElastic, {0, 0.011969, 0.5, 0.988031, 1}},
    {Ease::InBounce, {0, 0.027344, 0.234375, 0.527344, 1}},
    {Ease::OutBounce, {0, 0.472656, 0.765625, 0.972656, 1}},
    {Ease::InOutBounce, {0, 0.117188, 0.5, 0.882812, 1}},
};

TEST(Ease, EachCurveAtSampledTimes) {
    ASSERT_EQ(kCurves.size(), static_cast<size_t>(kEaseCount)) << "every curve has its row";
    for (const Samples& curve : kCurves)
        for (size_t i = 0; i < curve.at.size(); ++i) {
            const float t = 0.25f * static_cast<float>(i);
            // The table is rounded to six decimals and the curves are computed in floats, so a
            // small tolerance is needed.
            EXPECT_NEAR(EaseValue(curve.ease, t), curve.at[i], 2e-5) << EaseName(curve.ease) << " at " << t;
        }
}

TEST(Ease, EachCurveIsFoundByItsNameExactly) {
    for (int i = 0; i < kEaseCount; ++i) {
        // Relies on the enum's values running from 0 to kEaseCount - 1 without gaps.
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    // The round trip above would pass with any set of distinct names, so the spelling itself is
    // pinned here.
    EXPECT_EQ(EaseName(Ease::OutElastic), "easeOutElastic");
    EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
    // Lookup respects case and takes no shortened names; an unknown name gives an empty result,
    // not a default curve.
    EXPECT_EQ(EaseFromName("easeoutsine"), std::nullopt);
    EXPECT_EQ(EaseFromName("easeOutSin"), std::nullopt);
}

}  // namespace
}  // namespace pm::tween
