/*
 * Drives DriverBrain around a shared test track and checks what it decides: speed, steering, line,
 * overtaking, put-backs, lap counts and refused settings. Most tests put riders in a BrainField,
 * step it by kStep, and look at the brain's inputs and the bike's state from a predicate given to
 * RunUntil. Traffic that no brain steers comes in through the field's `scripted` callback. A few
 * tests call Drive directly instead, with a made-up state, where the bike's own motion would blur
 * the answer. Tests about riding behaviour first wait out the reaction time, since a brain gives
 * no input until then.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/vehicle/DriverBrain.h"
#include "tests/packages/vehicle/BrainField.h"
#include "tests/support/TestTrack.h"

namespace pm::vehicle {
namespace {

using testing::BrainField;
using testing::kStep;

// Same value as in KinematicRider::Step, so the corner speeds expected here and the grip limit
// worked out there rest on one gravity.
constexpr float kG = 9.81f;

// Built on the first call and shared by reference from then on, so tests using it see identical
// geometry.
const WaypointPath& TestPath() {
    static const WaypointPath path("test track", pm::testing::GetTestTrack().centreLine,
                                   pm::testing::TestTrack::kRoadWidth);
    return path;
}

// Within 1 m either side of a checkpoint. The difference is taken directly, without wrapping at
// the finish line, so the distance has to be measured within a lap as the marks are.
bool AtApex(float distance) {
    for (const auto& mark : pm::testing::GetTestTrack().checkpoints)
        if (std::abs(distance - mark.distance) < 1.0f) return true;
    return false;
}

// Steps until the rider's reaction time is over.
void RideOffTheStart(BrainField& field, BrainField::Entrant& rider) {
    // One step comes before the first look at ReactionLeft: a zero read from a brain not yet
    // stepped would end the wait at once. The wait itself is capped at 1 s.
    field.Step();
    field.RunUntil([&] { return rider.brain.ReactionLeft() == 0; }, 1);
}

// Takes the top speed in km/h and stores m/s, so 100 becomes about 27.8. Fields without a
// parameter here keep their DriverSettings defaults.
DriverSettings Settings(float skill, float topKmh, float grip, float maxLean = DriverSettings{}.maxLean) {
    DriverSettings s;
    s.skill = skill;
    s.topSpeed = topKmh / 3.6f;
    s.grip = grip;
    s.maxLean = maxLean;
    return s;
}

// Rides three laps per case and compares the speed seen at the bends with the one worked out from
// grip, lean and skill. Counting starts at lap 0 on the first crossing from the grid, so Lap()
// reaches 3 after three full laps.
TEST(DriverBrain, RidesLapsOnTheRoadAtTheCornerSpeedItsSkillAllows) {
    struct Case {
        float skill, topKmh, grip;
        float maxLean = DriverSettings{}.maxLean;
    };
    // Read by case number after the loop. The ASSERT inside leaves the whole test when a case does
    // not finish, so the entries read there exist.
    std::vector<float> lapTimes;
    // The last: a bike that leans no deeper than 30° takes bends at tan 30° g, short of the grip.
    for (const Case c : {Case{0.8f, 100, 1}, Case{0, 100, 1}, Case{1, 100, 1}, Case{0.8f, 60, 1}, Case{0.8f, 150, 1},
                         Case{0.8f, 100, 0.5f}, Case{0.8f, 100, 1, 0.5236f}}) {
        SCOPED_TRACE(::testing::Message() << "skill " << c.skill << ", top " << c.topKmh << " km/h, grip " << c.grip
                                          << ", lean " << c.maxLean);
        const DriverSettings settings = Settings(c.skill, c.topKmh, c.grip, c.maxLean);
        BrainField field(TestPath());
        auto& rider = field.Add(pm::testing::GetTestTrack().grid[0].position, {0, 0, 1}, 7, settings);
        // A bend of radius r at speed v needs v² / r of sideways acceleration, so the limit is v =
        // sqrt(a · r), with a the smaller of what grip and lean give. At grip 1 and a lean of
        // 0.5236, tan is 0.577: a is 5.66 m/s² instead of 9.81, and the speed drops to 0.76 of the
        // grip's. Skill then scales it linearly between the two corner factors.
        const float corner = (DriverBrain::kCornerFactorLow +
                              (DriverBrain::kCornerFactorHigh - DriverBrain::kCornerFactorLow) * c.skill) *
                             std::sqrt(std::min(c.grip, std::tan(c.maxLean)) * kG * pm::testing::TestTrack::kBendRadius);
        float fastest = 0, widest = 0, apexLow = 1e9f, apexHigh = 0;
        const bool done = field.RunUntil(
            [&] {
                const float speed = rider.bike.speed;
                fastest = std::max(fastest, speed);
                widest = std::max(widest, std::abs(rider.brain.Lateral()));
                // The first lap is left out because it begins from a standstill on the grid, which
                // could pull apexLow down.
                if (rider.brain.Lap() >= 1 && AtApex(rider.brain.Distance())) {
                    apexLow = std::min(apexLow, speed);
                    apexHigh = std::max(apexHigh, speed);
                }
                return rider.brain.Lap() >= 3;
            },
            300);
        // Fatal, since lapTimes[2] below needs three finished laps.
        ASSERT_TRUE(done) << "laps: " << rider.brain.Lap();
        EXPECT_EQ(rider.putBacks, 0);
        // On failure the message gives the peak lateral acceleration as a share of the grip limit;
        // 1 means the tyres were at their limit.
        EXPECT_FALSE(rider.bike.skidded) << rider.bike.maxLateralAcceleration / (c.grip * kG);
        // Lateral() counts from the centre line, so this keeps the bike's centre half a metre
        // inside the road's edge.
        EXPECT_LE(widest, pm::testing::TestTrack::kRoadWidth / 2 - 0.5f);
        EXPECT_LE(fastest, settings.topSpeed + 0.05f);
        // Its top speed or the fastest the straights allow before the next bend.
        EXPECT_GE(fastest, std::min(settings.topSpeed * 0.97f, corner * 1.5f));
        // The line's offset changes a bend's radius by a few per cent.
        EXPECT_GT(apexLow, corner * 0.85f);
        EXPECT_LT(apexHigh, corner * 1.1f);
        // The difference of two successive entries leaves the standing start out of the
        // comparison.
        lapTimes.push_back(rider.lapTimes[2] - rider.lapTimes[1]);
    }
    // Skill 0 and 1, and half the grip, against the first case.
    EXPECT_GT(lapTimes[1], lapTimes[0] * 1.05f);
    EXPECT_LT(lapTimes[2], lapTimes[0]);
    // Half the grip cuts the corner speed to sqrt(0.5), about 0.71, where lean is not the tighter
    // limit. Bends alone would then take 1.41 times as long; the straights dilute that, hence the
    // lower bound of 1.2.
    EXPECT_GT(lapTimes[5], lapTimes[0] * 1.2f);
}

// Measures the reaction from outside, as the number of steps before the first throttle, rather
// than reading it from the brain.
TEST(DriverBrain, EachReleaseStartsAfterAReactionTimeOfItsOwn) {
    std::set<int> reactions;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        BrainField field(TestPath());
        auto& rider = field.AddAt(20, 0, seed);
        int heldSteps = 0;
        for (int step = 0; step < 120; ++step) {
            field.Step();
            const DriveInputs& in = rider.brain.Inputs();
            // Leaves before counting, so heldSteps holds only the steps without throttle. The
            // loop's limit of 120 keeps a brain that never moves off from hanging the test.
            if (in.throttle > 0) break;
            EXPECT_EQ(in.brake, 0.0f);
            EXPECT_EQ(in.steer, 0.0f);
            ++heldSteps;
        }
        const float reaction = heldSteps * kStep;
        EXPECT_GE(reaction, DriverBrain::kMinReaction) << "seed " << seed;
        // One step of slack, because a reaction ending between two steps shows only at the next
        // one.
        EXPECT_LE(reaction, DriverBrain::kMaxReaction + kStep) << "seed " << seed;
        // Reactions are compared in whole steps, so two seeds can fall on the same number by
        // chance; six different values out of eight are enough.
        reactions.insert(heldSteps);
        // Held again and released: another reaction before it moves off.
        rider.brain.Hold();
        // No separate release call is made: the step after Hold is itself expected to begin the
        // new reaction.
        field.Step();
        EXPECT_GT(rider.brain.ReactionLeft(), 0) << "seed " << seed;
        EXPECT_EQ(rider.brain.Inputs().throttle, 0) << "seed " << seed;
    }
    EXPECT_GE(reactions.size(), 6u);
}

TEST(DriverBrain, FullSteerTakesAboutATenthOfASecond) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        BrainField field(TestPath());
        // Facing away from the road ahead, to its left: the aim lies behind it on the right.
        auto& rider = field.Add(TestPath().PointAt(20, 0), glm::normalize(glm::vec3(-1, 0, -0.3f)), seed);
        // Held in place so that the aim stays behind the rider and the brain goes on asking for
        // full steer while the input builds up.
        rider.bike.blocked = true;
        RideOffTheStart(field, rider);
        float steer = rider.brain.Inputs().steer;
        int steps = 0;
        while (steer < 1 && steps < 60) {
            field.Step();
            const float now = rider.brain.Inputs().steer;
            // Moving from 0 to 1 in no less than kMinInputTime means a change of at most kStep /
            // kMinInputTime in one step; the small addition covers float rounding.
            ASSERT_LE(now - steer, kStep / DriverBrain::kMinInputTime + 1e-5f) << "seed " << seed;
            steer = now;
            ++steps;
        }
        // Exact on purpose: the input must land on 1, not creep towards it. If it falls short, the
        // loop gives up after 60 steps and this check fails.
        EXPECT_EQ(steer, 1.0f) << "seed " << seed;
        EXPECT_GE(steps * kStep, DriverBrain::kMinInputTime - 1e-5f) << "seed " << seed;
        EXPECT_LE(steps * kStep, DriverBrain::kMaxInputTime + kStep) << "seed " << seed;
    }
}

// Sets up one kind of trouble per case, times the put-back from the end of the reaction, then
// checks the place and heading the rider was given.
TEST(DriverBrain, AStuckRiderIsPutBackAtTheLastWaypointItPassed) {
    struct Case {
        const char* what;
        bool blocked;      // held at standstill
        bool spinning;     // at speed but getting nowhere
        bool fallen;       // lying on its side while it slides on
        float below;       // m under the road, riding on
        float freedAfter;  // s after the reaction when the block ends, 0 never
        float putBackAt;   // s after the reaction, 0 for never in 5 s
    };
    // The two cases below the road enclose the depth that counts as fallen: 5 m leads to a
    // put-back, 2 m does not. The last case is let go after 1.5 s and must then ride on without
    // one.
    for (const Case c : {Case{"at a standstill", true, false, false, 0, 0, DriverBrain::kStuckSeconds},
                         Case{"at speed getting nowhere", false, true, false, 0, 0, DriverBrain::kNoHeadwaySeconds},
                         Case{"fallen", false, false, true, 0, 0, DriverBrain::kFallenSeconds},
                         Case{"fallen off the road", false, false, false, 5, 0, DriverBrain::kFallenSeconds},
                         Case{"just under the road", false, false, false, 2, 0, 0},
                         Case{"slowed for a while", true, false, false, 0, 1.5f, 0}}) {
        SCOPED_TRACE(c.what);
        BrainField field(TestPath());
        auto& rider = field.AddAt(41, 0, 3);
        rider.bike.blocked = c.blocked;
        rider.bike.spinning = c.spinning;
        rider.bike.upright = !c.fallen;
        rider.bike.height = -c.below;
        RideOffTheStart(field, rider);
        const float released = field.Time();
        // 0 stands for no put-back yet, matching the 0 for never in the table.
        float putBackAt = 0;
        glm::vec3 before(0.0f);  // where the rider was in the step that put it back
        field.RunUntil(
            [&] {
                if (c.freedAfter > 0 && field.Time() - released >= c.freedAfter) rider.bike.blocked = false;
                if (rider.putBacks > 0 && putBackAt == 0) putBackAt = field.Time() - released;
                // Stops updating once putBacks rises. From then on Position() is the new spot and
                // could no longer tell which waypoint had been passed.
                if (rider.putBacks == 0) before = rider.bike.Position();
                return putBackAt > 0;
            },
            5);
        if (c.putBackAt == 0) {
            EXPECT_EQ(rider.putBacks, 0);
            continue;
        }
        // Both times are read at whole steps, so each end may be off by one.
        EXPECT_NEAR(putBackAt, c.putBackAt, 2 * kStep);
        // Put on the road at the waypoint it had passed, facing along the line.
        const racepos::TrackPath& line = TestPath().Line();
        const size_t waypoint = line.ProjectNearest(before).segment;
        // The search starts from the expected waypoint, so the comparison below is made against
        // that part of the line.
        const auto at = line.ProjectFrom(rider.bike.Position(), waypoint);
        EXPECT_EQ(rider.brain.LastWaypoint(), waypoint);
        EXPECT_NEAR(at.distance, line.DistanceAt(waypoint), 1e-3f);
        EXPECT_LE(at.offset, TestPath().Width(waypoint) / 2 - DriverBrain::kEdgeMargin + 1e-3f);
        // The dot product of two unit vectors is the cosine of the angle between them; a tolerance
        // of 1e-4 allows about 0.8°.
        EXPECT_NEAR(glm::dot(rider.bike.Forward(), line.SegmentDirection(waypoint)), 1.0f, 1e-4f);
    }
}

// Landed far outside the road (over a barrier after a crest), a computer rider is put back on it
// before it rides past a checkpoint's reach; the player's autopilot finds its own way back.
TEST(DriverBrain, ARiderFarOffTheRoadIsPutBackUnlessItMustFindItsOwnWay) {
    for (const bool putBackOffRoad : {true, false}) {
        SCOPED_TRACE(putBackOffRoad ? "computer rider" : "autopilot");
        DriverSettings settings;
        settings.putBackOffRoad = putBackOffRoad;
        BrainField field(TestPath());
        // 10 m beyond the margin, so that the rider starts well outside it and not on the
        // threshold.
        const float lateral = pm::testing::TestTrack::kRoadWidth / 2 + DriverBrain::kOffRoadMargin + 10;
        auto& rider = field.AddAt(41, -lateral, 3, settings);
        RideOffTheStart(field, rider);
        const float released = field.Time();
        // Twice the put-back time, so the autopilot case shows that the put-back is really absent
        // and not merely late.
        field.RunUntil([&] { return rider.putBacks > 0; }, 2 * DriverBrain::kOffRoadSeconds);
        if (!putBackOffRoad) {
            EXPECT_EQ(rider.putBacks, 0);
            continue;
        }
        ASSERT_EQ(rider.putBacks, 1);
        EXPECT_NEAR(field.Time() - released, DriverBrain::kOffRoadSeconds, 2 * kStep);
        const auto at = TestPath().Line().ProjectNearest(rider.bike.Position());
        EXPECT_LE(at.offset, pm::testing::TestTrack::kRoadWidth / 2);
    }
}

// Stands another rider on the very spot the put-back would use, at the last waypoint and on the
// rider's own line.
TEST(DriverBrain, APutBackLeavesRoomForARiderStandingThere) {
    BrainField field(TestPath());
    auto& rider = field.AddAt(41, 0, 3);
    rider.bike.blocked = true;
    RideOffTheStart(field, rider);
    const size_t waypoint = rider.brain.LastWaypoint();
    const glm::vec3 spot = TestPath().PointAt(TestPath().Line().DistanceAt(waypoint), rider.brain.LineOffset());
    field.scripted = [&] { return std::vector<Traffic>{{spot, {0, 0, 0}}}; };
    // The 3 s must stay above kStuckSeconds, or the run ends before the put-back.
    field.RunUntil([&] { return rider.putBacks > 0; }, 3);
    ASSERT_EQ(rider.putBacks, 1);
    EXPECT_GE(glm::length(rider.bike.Position() - spot), 2.5f - 1e-3f);
}

TEST(DriverBrain, LinesWanderSlowlyAndDifferBetweenRiders) {
    std::vector<std::vector<float>> lines;
    const float usable = pm::testing::TestTrack::kRoadWidth / 2 - DriverBrain::kEdgeMargin;
    for (const std::uint64_t seed : {11u, 12u, 13u}) {
        BrainField field(TestPath());
        auto& rider = field.AddAt(-10, 0, seed);
        // The reference is good only until the next emplace_back makes the outer vector grow, so
        // it is taken afresh for each seed.
        std::vector<float>& line = lines.emplace_back();
        field.RunUntil(
            [&] {
                const float offset = rider.brain.LineOffset();
                if (!line.empty()) {
                    // The line may shift by no more than kWanderRate metres per second; a jump
                    // would ask for a sudden swerve.
                    EXPECT_LE(std::abs(offset - line.back()), DriverBrain::kWanderRate * kStep + 1e-5f);
                }
                EXPECT_LE(std::abs(offset), usable);
                line.push_back(offset);
                // Never ends early, so each seed yields the same number of samples and the lines
                // can be compared index by index below.
                return false;
            },
            60);
        const auto [low, high] = std::minmax_element(line.begin(), line.end());
        EXPECT_GE(*high - *low, 3.0f) << "seed " << seed;
    }
    for (size_t a = 0; a < lines.size(); ++a)
        for (size_t b = a + 1; b < lines.size(); ++b) {
            double apart = 0;
            for (size_t i = 0; i < lines[a].size(); ++i) apart += std::abs(lines[a][i] - lines[b][i]);
            // The mean gap between two lines at equal times has to exceed 1 m, so they may cross
            // but not run together.
            EXPECT_GT(apart / static_cast<double>(lines[a].size()), 1.0) << "riders " << a << " and " << b;
        }
}

// A slow rider on the centre line ahead of a computer rider that starts on the same line.
struct SlowRiderAhead {
    // Only chooses between the two paths: a value below the test track's width gives the 4 m one,
    // whatever the value is.
    float width;
    float along = 30;
    static constexpr float kSpeed = 8;

    Traffic At() const { return {Path().PointAt(along, 0), Path().Line().DirectionAt(along) * kSpeed}; }
    const WaypointPath& Path() const {
        static const WaypointPath narrow("narrow test track", pm::testing::GetTestTrack().centreLine, 4.0f);
        return width < pm::testing::TestTrack::kRoadWidth ? narrow : TestPath();
    }
};

TEST(DriverBrain, PassesASlowerRiderAheadInsteadOfRidingIntoIt) {
    SlowRiderAhead slow{pm::testing::TestTrack::kRoadWidth};
    BrainField field(slow.Path());
    auto& rider = field.AddAt(0, 0, 5);
    field.scripted = [&] {
        // Moves on with each call, so the 8 m/s holds only if the field asks once per step.
        slow.along += SlowRiderAhead::kSpeed * kStep;
        return std::vector<Traffic>{slow.At()};
    };
    float closest = 1e9f;
    const bool passed = field.RunUntil(
        [&] {
            closest = std::min(closest, glm::length(rider.bike.Position() - slow.At().position));
            // Counts as passed only 20 m ahead, so that the closest distance also covers moving
            // back in front. The slow rider gets from 30 m to at most about 270 m in the 30 s.
            return rider.brain.Distance() > slow.along + 20;
        },
        30);
    EXPECT_TRUE(passed);
    EXPECT_GE(closest, 1.8f);
}

TEST(DriverBrain, FollowsWhereTheRoadLeavesNoRoomToPass) {
    SlowRiderAhead slow{4.0f};
    BrainField field(slow.Path());
    auto& rider = field.AddAt(0, 0, 5);
    field.scripted = [&] {
        slow.along += SlowRiderAhead::kSpeed * kStep;
        return std::vector<Traffic>{slow.At()};
    };
    float closest = 1e9f;
    field.RunUntil(
        [&] {
            closest = std::min(closest, glm::length(rider.bike.Position() - slow.At().position));
            // Runs the full 30 s, so the final speed is that of settled following, not of the
            // approach.
            return false;
        },
        30);
    EXPECT_LT(rider.brain.Distance(), slow.along);
    EXPECT_GE(closest, 3.0f);
    EXPECT_NEAR(rider.bike.speed, SlowRiderAhead::kSpeed, 1.0f);
}

// Places riders level with the brain's own and checks that its line stays a clearance away from
// them, or in the middle when there is no such place.
TEST(DriverBrain, KeepsClearOfRidersBesideIt) {
    struct Case {
        const char* what;
        std::vector<float> beside;  // lateral places of riders that keep level with it
        float low, high;            // where its line must stay
    };
    const float clear = DriverBrain::kClearance;
    // The 10s leave that side open. With a rider at +1 the line must stay at or left of 1 - clear;
    // between riders at -1.2 and 1.2 it has to hold the middle, 0.
    const std::vector<Case> cases{
        {"one on its right", {1.0f}, -10, 1.0f - clear},
        {"one on its left", {-1.0f}, -1.0f + clear, 10},
        {"squeezed between two", {-1.2f, 1.2f}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrainField field(TestPath());
        auto& rider = field.AddAt(-10, 0, 21);
        field.scripted = [&] {
            std::vector<Traffic> level;
            const float at = rider.brain.Distance() - 0.5f;  // level with it, not ahead in its way
            for (const float lateral : c.beside)
                level.push_back({TestPath().PointAt(at, lateral), rider.bike.Forward() * rider.bike.speed});
            return level;
        };
        field.RunUntil([] { return false; }, 2);  // moving away at the pass rate
        field.RunUntil(
            [&] {
                EXPECT_GE(rider.brain.LineOffset(), c.low - 0.05f);
                EXPECT_LE(rider.brain.LineOffset(), c.high + 0.05f);
                // Ends at the first failure; otherwise each remaining step of the 30 s could
                // report its own.
                return ::testing::Test::HasFailure();
            },
            30);
    }
}

TEST(DriverBrain, SlowsForTheTurnBackToItsLine) {
    // Mid-straight, where its line allows its top speed, but heading off the road at 45°.
    const float top = DriverSettings{}.topSpeed;
    for (const float heading : {0.0f, 0.785f}) {
        BrainField field(TestPath());
        auto& rider = field.Add(TestPath().PointAt(40, 0), {std::sin(heading), 0, std::cos(heading)}, 4);
        RideOffTheStart(field, rider);
        const glm::vec3 forward = rider.bike.Forward();
        // Calls Drive directly with a frozen position and heading and the speed pinned at the top,
        // so the state never improves. The 30 steps give the inputs, which move at a limited rate,
        // time to reach their full value.
        for (int step = 0; step < 30; ++step)
            rider.brain.Drive({rider.bike.Position(), forward, forward * top, true, true}, {}, kStep);
        if (heading == 0) {
            EXPECT_EQ(rider.brain.Inputs().brake, 0.0f);
        } else {
            EXPECT_EQ(rider.brain.Inputs().brake, 1.0f);
            // Negative steer is to the left: the heading was turned 45° to the right, so the way
            // back lies left.
            EXPECT_LT(rider.brain.Inputs().steer, -0.5f);
        }
    }
}

TEST(DriverBrain, InTheAirItStraightensAndLetsGoOfTheBrakes) {
    BrainField field(TestPath());
    // Far too fast for the bend ahead, and turned off the line: on the ground it brakes and steers.
    const float before = pm::testing::GetTestTrack().checkpoints[0].distance - 30;
    auto& rider = field.Add(TestPath().PointAt(before, 0), glm::normalize(glm::vec3(-0.3f, 0, 1)), 9);
    rider.bike.blocked = true;
    RideOffTheStart(field, rider);
    const glm::vec3 forward = rider.bike.Forward();
    // 40 m/s is 144 km/h. The position is fixed too, so the bend stays 30 m ahead during both runs
    // of 30 steps.
    const RiderState fast{rider.bike.Position(), forward, forward * 40.0f, true, true};
    for (int step = 0; step < 30; ++step) rider.brain.Drive(fast, {}, kStep);
    EXPECT_EQ(rider.brain.Inputs().brake, 1.0f);
    EXPECT_GT(rider.brain.Inputs().steer, 0.1f);
    RiderState flying = fast;
    // Only this flag differs from the state that just gave full brake and steer, so the change in
    // inputs comes from being airborne.
    flying.grounded = false;
    for (int step = 0; step < 30; ++step) rider.brain.Drive(flying, {}, kStep);
    EXPECT_EQ(rider.brain.Inputs().brake, 0.0f);
    EXPECT_EQ(rider.brain.Inputs().steer, 0.0f);
}

// Moves a lone brain along the centre line by hand and compares its count with one worked out from
// the waypoints' places, also when it goes back over the line.
TEST(DriverBrain, CountsLapsAndWaypointsForwardOverEachOnlyOnce) {
    const WaypointPath& path = TestPath();
    DriverBrain brain(path, 1);
    const int waypoints = static_cast<int>(path.WaypointCount());
    // Waypoints whose place lies in (from, to] along the line, counted over laps.
    const auto between = [&](double from, double to) {
        int n = 0;
        // Lap -1 covers the grid behind the line, lap 2 the last metre past two full laps.
        for (int lap = -1; lap <= 2; ++lap)
            for (int i = 0; i < waypoints; ++i) {
                const double at = path.Line().DistanceAt(static_cast<size_t>(i)) + lap * double(path.Length());
                // Open at the start and closed at the end, so a waypoint on the border of two
                // adjoining stretches counts in just one.
                if (at > from && at <= to) ++n;
            }
        return n;
    };
    // Scripted positions along the centre line, each a step.
    double along = -10;  // on the grid, behind the line
    const auto rideTo = [&](double to) {
        const float step = to > along ? 0.5f : -0.5f;
        while ((step > 0 && along < to) || (step < 0 && along > to)) {
            along += step;
            const float d = static_cast<float>(along);
            const glm::vec3 forward = path.Line().DirectionAt(d);
            // Half a metre times 120 gives 60 m/s, negative when going back: the rider then rolls
            // backwards while still facing forward.
            brain.Drive({path.PointAt(d, 0), forward, forward * (step * 120)}, {}, kStep);
        }
    };
    rideTo(5);
    EXPECT_EQ(brain.Lap(), 0);  // crossing from the grid starts the first lap
    // The first step already stands half a metre on.
    EXPECT_EQ(brain.WaypointsPassed(), between(-9.5, 5));
    rideTo(path.Length() - 5);
    EXPECT_EQ(brain.Lap(), 0);
    rideTo(path.Length() + 5);
    EXPECT_EQ(brain.Lap(), 1);
    EXPECT_EQ(brain.WaypointsPassed(), between(-9.5, path.Length() + 5));
    rideTo(path.Length() - 5);  // back over the line
    // Going back 10 m must not lower the count, and covering them again below must not raise it.
    EXPECT_EQ(brain.WaypointsPassed(), between(-9.5, path.Length() + 5));
    rideTo(path.Length() + 5);  // and forward again
    EXPECT_EQ(brain.Lap(), 1);
    EXPECT_EQ(brain.WaypointsPassed(), between(-9.5, path.Length() + 5));
    rideTo(2 * path.Length() + 1);
    EXPECT_EQ(brain.Lap(), 2);
    EXPECT_EQ(brain.WaypointsPassed(), between(-9.5, 2 * path.Length() + 1));
}

TEST(DriverBrain, SameSeedSameInputsAnotherSeedOthers) {
    const auto run = [](std::uint64_t firstSeed) {
        BrainField field(TestPath());
        for (int slot = 0; slot < 4; ++slot) {
            const auto& mark = pm::testing::GetTestTrack().grid[slot];
            // The seeds are 100 to 103 in one run and 200 to 203 in the other, so no rider of one
            // shares a seed with the other.
            field.Add(mark.position, mark.forward, firstSeed + slot);
        }
        std::vector<float> inputs;
        for (int step = 0; step < 40 * 120; ++step) {
            field.Step();
            for (size_t i = 0; i < field.Size(); ++i) {
                const DriveInputs& in = field[i].brain.Inputs();
                inputs.insert(inputs.end(), {in.throttle, in.brake, in.steer});
            }
        }
        return inputs;
    };
    const std::vector<float> first = run(100);
    // Compared exactly, without tolerance: 4800 steps of 4 riders with 3 inputs make 57,600
    // floats, and a difference in a single one fails.
    EXPECT_EQ(first, run(100));
    EXPECT_NE(first, run(200));
}

TEST(DriverBrain, UnusableSettingsAreRefusedNamingTheFieldAndChangeNothing) {
    struct Case {
        DriverSettings settings;
        std::string problem;
    };
    const auto with = [](auto change) {
        DriverSettings s;
        change(s);
        return s;
    };
    // Spoils one field of otherwise default settings per case, so the message has to come from
    // that field. The lean's bound of 1.5 lies just below π/2 (1.571), where the tangent used for
    // the corner limit grows without bound.
    const std::vector<Case> cases{
        {with([](DriverSettings& s) { s.topSpeed = NAN; }), "top speed nan is not a positive speed"},
        {with([](DriverSettings& s) { s.topSpeed = 0; }), "top speed 0 is not a positive speed"},
        {with([](DriverSettings& s) { s.skill = 1.5f; }), "skill 1.5 is not in 0..1"},
        {with([](DriverSettings& s) { s.skill = -INFINITY; }), "skill -inf is not in 0..1"},
        {with([](DriverSettings& s) { s.grip = 0; }), "grip 0 is not a positive friction coefficient"},
        {with([](DriverSettings& s) { s.maxLean = 2; }), "maximum lean 2 is not an angle in (0, 1.5) radians"},
        {with([](DriverSettings& s) { s.lockCurvature = INFINITY; }), "lock curvature inf is not a positive curvature"},
    };
    DriverBrain brain(TestPath(), 1, Settings(0.5f, 80, 1));
    // Taken before the refused changes and compared exactly afterwards, to show that speeds
    // derived from the settings stayed as they were too.
    const float allowed = brain.AllowedSpeed(pm::testing::GetTestTrack().checkpoints[0].distance, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(c.settings.Problem(), c.problem);
        try {
            brain.SetSettings(c.settings);
            // Reached only when nothing was thrown. It does not end the test, so the checks below
            // still show what the brain took over.
            ADD_FAILURE() << "accepted: " << c.problem;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.problem);
        }
        EXPECT_EQ(brain.Settings().skill, 0.5f);
        // Exact equality holds because Settings() does the same float division.
        EXPECT_EQ(brain.Settings().topSpeed, 80 / 3.6f);
        EXPECT_EQ(brain.AllowedSpeed(pm::testing::GetTestTrack().checkpoints[0].distance, 0), allowed);
    }
    EXPECT_TRUE(DriverSettings{}.Problem().empty());
    // The constructor has to refuse them as well, so no brain can start out with settings that
    // SetSettings would turn down.
    EXPECT_THROW(DriverBrain(TestPath(), 1, cases[0].settings), std::invalid_argument);
}

}  // namespace
}  // namespace pm::vehicle
