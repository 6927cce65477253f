/*
 * Checks the bike's formulas as plain functions of numbers, with no world, body or clock: tyre
 * grip, lean, steer limit, suspension, engine and gearbox. Some tests compare a table of inputs
 * with results worked out by hand. Others put the result back into the physical law it should
 * obey, such as the frequency of a spring, or pass one function's answer through another to get
 * the starting value back. The tests share only kPi and depend on no order.
 */
#include "packages/bike/BikeMath.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pm::bike {
namespace {

constexpr float kPi = 3.14159265f;

TEST(BikeMath, FrictionCircleKeepsForcesInsideAndTheirDirection) {
    struct Case {
        glm::vec2 force;
        float limit;
        glm::vec2 expected;
    };
    // The second force is 1000 long against a limit of 500, so both parts are halved and their 3:4
    // ratio stays. With a zero limit the answer has to be a true zero, as EXPECT_NEAR also fails
    // on NaN.
    const Case cases[] = {
        {{300, 400}, 1000, {300, 400}},     // inside: untouched
        {{600, 800}, 500, {300, 400}},      // outside: scaled along itself onto the circle
        {{-1200, 0}, 600, {-600, 0}},       // pure braking
        {{0, 900}, 900, {0, 900}},          // on the circle
        {{100, 100}, 0, {0, 0}},            // no load, no grip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.force.x << "," << c.force.y << " in " << c.limit);
        const glm::vec2 f = ClampToFrictionCircle(c.force, c.limit);
        EXPECT_NEAR(f.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(f.y, c.expected.y, 1e-3f);
    }
    // What the side force leaves of the circle: √(1000² - 600²) = 800, whichever side it pulls to.
    // A side force of 1200 would put a negative number under the root, and the answer must then be
    // 0.
    EXPECT_FLOAT_EQ(LongitudinalGrip(1000, 600), 800);
    EXPECT_FLOAT_EQ(LongitudinalGrip(1000, -600), 800);
    EXPECT_FLOAT_EQ(LongitudinalGrip(1000, 1200), 0);
}

TEST(BikeMath, BrakesLoseGripAsTheLeanGrows) {
    // The share is (1 - sin λ)²: at 30 degrees 0.5² = 0.25, at 45 degrees 0.2929² = 0.0858.
    // Leaning left or right costs the same.
    const std::pair<float, float> cases[] = {{0, 1}, {30, 0.25f}, {-30, 0.25f}, {45, 0.0857864f}, {90, 0}};
    for (auto [degrees, share] : cases) EXPECT_NEAR(BrakeGripFactor(glm::radians(degrees)), share, 1e-5f) << degrees;
}

TEST(BikeMath, TyreSideForceFollowsSlipAngleAtSpeedAndStaysStableAtRest) {
    // 30 m/s, sliding 0.6 m/s: slip angle 0.02 rad on 1000 N at 14 per radian.
    EXPECT_NEAR(LateralTyreForce(0.6f, 30, 1000, 14, 40, 1 / 120.0f, 0.5f), -280, 1e-2f);
    // Rolling backwards, the force still opposes the sideways slide. A sign taken from the
    // quotient of the two speeds would give -280 here.
    EXPECT_NEAR(LateralTyreForce(-0.6f, -30, 1000, 14, 40, 1 / 120.0f, 0.5f), 280, 1e-2f);
    // At rest the slip angle means nothing: the force is held to half of what stops the slide in one step.
    EXPECT_NEAR(LateralTyreForce(0.1f, 0, 1000, 14, 40, 1 / 120.0f, 0.5f), -0.1f * 0.5f * 40 * 120, 1e-2f);
}

TEST(BikeMath, TargetLeanBalancesTheTurn) {
    struct Case {
        float speed, radius;
    };
    // At 10 m/s on 20 m the tangent is 100 / (9.81 · 20) = 0.51, a lean of 27 degrees. All four
    // turns stay well under the 60 degree cap, so the balance itself is tested.
    for (const Case& c : {Case{10, 20}, Case{20, 100}, Case{30, 150}, Case{5, 50}}) {
        const float lean = TargetLean(c.speed, 1.0f / c.radius, glm::radians(60.0f));
        EXPECT_NEAR(std::tan(lean), c.speed * c.speed / (kGravity * c.radius), 1e-4f) << c.speed << " m/s on " << c.radius;
        EXPECT_FLOAT_EQ(TargetLean(c.speed, -1.0f / c.radius, glm::radians(60.0f)), -lean);
    }
    // This turn would need about 78 degrees, so the cap decides.
    EXPECT_FLOAT_EQ(TargetLean(30, 1.0f / 20, glm::radians(45.0f)), glm::radians(45.0f));
    // A tenth of the grip is kept back: 0.9 · 0.2 = 0.18.
    EXPECT_NEAR(GripLean(1.0f), std::atan(0.9f), 1e-6f);
    EXPECT_NEAR(GripLean(0.2f), std::atan(0.18f), 1e-6f);
}

TEST(BikeMath, SteeringIsCappedBySpeedSoThatAFullSteerIsTheDeepestLean) {
    const float wheelbase = 1.45f, caster = glm::radians(24.0f), maxLean = glm::radians(39.0f), lock = glm::radians(30.0f);
    EXPECT_FLOAT_EQ(MaxSteerAngle(0, wheelbase, caster, maxLean, lock), lock);
    // At 2 m/s the deepest lean would take a steer of about 72 degrees, so the 30 degree lock is
    // still the limit. By 8 m/s the lean allows only about 11.
    EXPECT_FLOAT_EQ(MaxSteerAngle(2, wheelbase, caster, maxLean, lock), lock);
    float previous = lock;
    for (float speed : {8.0f, 15.0f, 30.0f, 55.0f}) {
        const float steer = MaxSteerAngle(speed, wheelbase, caster, maxLean, lock);
        EXPECT_LT(steer, previous) << speed;
        previous = steer;
        // The way back from steer to curvature to lean must end at maxLean. The cap of 80 degrees
        // lies far above it, so that it cannot hide a steer that is too large.
        const float lean = TargetLean(speed, SteerCurvature(steer, wheelbase, caster), glm::radians(80.0f));
        EXPECT_NEAR(lean, maxLean, 1e-4f) << speed;
    }
}

TEST(BikeMath, SuspensionRatesGiveTheAskedFrequencyAndDamping) {
    const float mass = 100, frequency = 1.5f, ratio = 0.5f;
    // With ω = 2π · 1.5 = 9.42 the spring is m·ω² = 8883 N/m and the damper 2 · 0.5 · m·ω = 942
    // N·s/m.
    const float k = SpringRate(mass, frequency), c = DamperRate(mass, frequency, ratio);
    EXPECT_NEAR(std::sqrt(k / mass) / (2 * kPi), frequency, 1e-5f);
    EXPECT_NEAR(c / (2 * std::sqrt(k * mass)), ratio, 1e-5f);
    EXPECT_EQ(SuspensionForce(-0.01f, 1, k, c, 0.3f), 0);      // the wheel hangs free
    // The spring pushes with 444 N but the damper pulls with 9425 N; the negative sum is cut to 0.
    EXPECT_EQ(SuspensionForce(0.05f, -10, k, c, 0.3f), 0);     // extending fast: never pulls
    // Below, the spring keeps its own rate past 0.3 m and the stop adds ten more, hence the factor
    // 11.
    EXPECT_FLOAT_EQ(SuspensionForce(0.1f, 0, k, c, 0.3f), k * 0.1f);
    // Past the travel the stop is ten times as stiff.
    EXPECT_NEAR(SuspensionForce(0.35f, 0, k, c, 0.3f) - SuspensionForce(0.3f, 0, k, c, 0.3f), 11 * k * 0.05f, 1e-2f);
}

TEST(BikeMath, EnginePeaksAtItsRatedPowerAndStopsAtTheRedLine) {
    const float power = 90000, redline = 11000;
    const float peak = PeakTorqueFor(power, redline);
    float best = 0;
    // The sweep finds the highest power wherever it lies, so the test does not depend on the shape
    // of the torque curve.
    for (int i = 0; i <= 10000; ++i) {
        const float share = i / 10000.0f;
        best = std::max(best, peak * TorqueShare(share) * share * redline * 2 * kPi / 60);
    }
    EXPECT_NEAR(best, power, power * 1e-4f);
    EXPECT_FLOAT_EQ(TorqueShare(0.6f), 1.0f);
    EXPECT_EQ(TorqueShare(1.01f), 0.0f);
    EXPECT_FLOAT_EQ(GovernorShare(50, 55, 0.5f), 1);
    // The throttle fades over the last 0.5 m/s below the limit: (55 - 54.75) / 0.5 = 0.5, held
    // between 0 and 1 outside that band.
    EXPECT_FLOAT_EQ(GovernorShare(54.75f, 55, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(GovernorShare(55, 55, 0.5f), 0);
    EXPECT_FLOAT_EQ(GovernorShare(60, 55, 0.5f), 0);
}

TEST(BikeMath, GearboxReachesTopSpeedInTopGearAndShiftsOneGearAtATime) {
    // 55 m/s on a 0.33 m wheel is 166.7 rad/s or 1592 rpm, so top gear must be about 6.22 to turn
    // the engine at 9900, and first gear 3.2 times that.
    const Gearbox box = Gearbox::ForTopSpeed(55, 9900, 0.33f, 3.2f);
    EXPECT_NEAR(WheelRpm(55 / 0.33f, box.ratios.back()), 9900, 0.5f);
    EXPECT_NEAR(box.ratios.front() / box.ratios.back(), 3.2f, 1e-4f);
    for (int i = 1; i < Gearbox::kGears; ++i) EXPECT_LT(box.ratios[i], box.ratios[i - 1]);
    // Above 10000 rpm it shifts up and below 5000 down; between the two it keeps its gear. First
    // and sixth have nowhere further to go and stay.
    EXPECT_EQ(box.Shift(1, 10500, 10000, 5000), 2);
    EXPECT_EQ(box.Shift(6, 10500, 10000, 5000), 6);
    EXPECT_EQ(box.Shift(3, 4000, 10000, 5000), 2);
    EXPECT_EQ(box.Shift(1, 1000, 10000, 5000), 1);
    EXPECT_EQ(box.Shift(4, 7000, 10000, 5000), 4);
}

}  // namespace
}  // namespace pm::bike
