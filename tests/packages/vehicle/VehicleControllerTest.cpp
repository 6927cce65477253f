/*
 * Rides one computer rider through the controller's switches and the driver's settings, then
 * checks how stuck riders are put back, alone and in a race. The chain under test runs from the
 * driver's inputs through the controller to the input the bike rides with, and the tests read it
 * at different points to tell which link cut the drive. Tests change public fields between steps,
 * so a change shows only after further steps have run.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "tests/packages/vehicle/RaceRig.h"

namespace pm::vehicle {
namespace {

using testing::RaceRig;

// The log is captured while its stderr output is off, so expected errors can be compared without
// cluttering the test's output. The destructor turns the output on again, as the switch outlives
// the fixture.
struct OneRider : ::testing::Test {
    RaceRig rig;
    LogCapture log;
    Object* rider = nullptr;

    OneRider() {
        Log::SetStderr(false);
        rider = &rig.AddRider(0, 5);
    }
    ~OneRider() override { Log::SetStderr(true); }

    VehicleController& Controller() { return rig.Controller(0); }
    ComputerDriver& Driver() { return rig.Driver(0); }
    Rigidbody& Body() { return rig.Body(0); }
    // Rounds to the nearest step, so a product just below a whole number does not lose one.
    void Seconds(float s) { rig.Steps(static_cast<int>(std::lround(s * RaceRig::kStepsPerSecond))); }
};

TEST_F(OneRider, StandsUntilReleasedThenReactsAndRides) {
    Controller().canControl = false;
    const glm::vec3 start = Body().Position();
    Seconds(3);
    EXPECT_LT(glm::length(Body().Position() - start), 0.3f);
    EXPECT_LT(Controller().speed, 1.0f);
    EXPECT_TRUE(Controller().isGrounded);
    EXPECT_TRUE(Controller().externallyControlled);

    // Lets the rider go and measures its reaction as the number of steps until any of the three
    // inputs leaves zero. The limit of 120 steps ends the wait if none comes.
    const auto release = [&] {
        Controller().canControl = true;
        int held = 0;
        // No input at all while it reacts.
        while (Driver().throttleInput == 0 && Driver().brakeInput == 0 && Driver().steerInput == 0 && held < 120) {
            rig.Steps(1);
            ++held;
        }
        const float reaction = static_cast<float>(held) / RaceRig::kStepsPerSecond;
        EXPECT_GE(reaction, DriverBrain::kMinReaction);
        // Inputs are seen only after whole steps, hence two steps of slack above the longest
        // reaction.
        EXPECT_LE(reaction, DriverBrain::kMaxReaction + 2.0f / RaceRig::kStepsPerSecond);
    };
    release();
    Seconds(4);
    EXPECT_GT(Controller().speed, 40.0f);
    // Speed is in km/h and the body's velocity in m/s: 20 m/s reads as 72.
    EXPECT_NEAR(Controller().speed, glm::length(Body().Velocity()) * 3.6f, 0.5f);
    EXPECT_TRUE(Controller().isGrounded);
    // Held again on the way: its driver lets go, and reacts anew when released.
    Controller().canControl = false;
    rig.Steps(3);
    EXPECT_EQ(Driver().throttleInput, 0.0f);
    EXPECT_EQ(Driver().steerInput, 0.0f);
    Seconds(1);
    release();
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(OneRider, RidesItsOwnInputsWhenNotExternallyControlled) {
    rig.Steps(1);
    Controller().externallyControlled = false;
    Seconds(2);
    // Its own input is still all zero, so it stands although the driver is there.
    EXPECT_LT(Controller().speed, 1.0f);
    EXPECT_EQ(Driver().throttleInput, 0.0f);  // its driver was not asked
    Controller().input.accelFwd = 1;
    Seconds(3);
    EXPECT_GT(Controller().speed, 30.0f);
    // A bad input is refused and the field goes back to what the bike rides with.
    Controller().input.steerAmount = NAN;
    rig.Steps(3);
    // One error over three steps: the field is put back to 0 on refusal, so later steps read a
    // good value. The throttle set before stays at 1.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Controller().input.steerAmount, 0.0f);
    EXPECT_EQ(Controller().input.accelFwd, 1.0f);
}

TEST_F(OneRider, AKilledEngineDrivesNoMoreUntilStarted) {
    // Killed while it speeds up on the first straight, started again before its end.
    Seconds(1.5f);
    Controller().KillEngine();
    rig.Steps(2);  // a frame may run no fixed step
    float before = Controller().speed;
    for (int step = 0; step < RaceRig::kStepsPerSecond; ++step) {
        rig.Steps(1);
        // Reads what the bike rides with, not what the driver asks for, which stays above zero.
        ASSERT_EQ(Controller().Bike().Input().accelFwd, 0.0f);
        // Compared with the step before, not with the speed at the kill, so a slow climb cannot
        // hide behind earlier coasting.
        EXPECT_LE(Controller().speed, before + 0.05f);
        before = Controller().speed;
    }
    EXPECT_GT(Driver().throttleInput, 0.5f);  // its driver still asks
    Controller().StartEngine();
    Seconds(1);
    EXPECT_GT(Controller().speed, before + 10);
}

// The last inputs must not linger: the rider is at full ride when its driver is switched off, and
// the bike has to get exact zeros, not the values it had.
TEST_F(OneRider, ADisabledDriverGivesNoInputs) {
    Seconds(2);
    Driver().SetEnabled(false);
    rig.Steps(2);  // a frame may run no fixed step
    for (int step = 0; step < 30; ++step) {
        rig.Steps(1);
        const bike::BikeInput& in = Controller().Bike().Input();
        ASSERT_EQ(in.accelFwd, 0.0f);
        ASSERT_EQ(in.accelBack, 0.0f);
        ASSERT_EQ(in.steerAmount, 0.0f);
    }
    Driver().SetEnabled(true);
    Seconds(0.5f);
    EXPECT_GT(Controller().Bike().Input().accelFwd, 0.0f);
}

TEST_F(OneRider, UnusableSettingsAreRefusedWithOneLineAndTheRiderRidesOn) {
    // A pointer to member lets one loop write and read back different settings of the driver.
    struct Case {
        float ComputerDriver::*field;
        float value;
        float kept;
        std::string line;
    };
    const std::vector<Case> cases{
        {&ComputerDriver::maximumSpeed, NAN, 100,
         "vehicle: computer driver \"rider 0\": maximumSpeed nan is not a positive speed in km/h; it keeps 100"},
        {&ComputerDriver::maximumSpeed, -20, 100,
         "vehicle: computer driver \"rider 0\": maximumSpeed -20 is not a positive speed in km/h; it keeps 100"},
        {&ComputerDriver::skill, 1.5f, 0.8f, "vehicle: computer driver \"rider 0\": skill 1.5 is not in 0..1; it keeps 0.8"},
        {&ComputerDriver::grip, INFINITY, 1,
         "vehicle: computer driver \"rider 0\": grip inf is not a positive friction coefficient; it keeps 1"},
    };
    Seconds(2);
    for (const Case& c : cases) {
        log.Clear();
        Driver().*c.field = c.value;
        rig.Steps(5);
        // Five steps but one line: the refused value is replaced by the one kept, so it is not met
        // again. Skill 1.5, for example, logs once and reads 0.8 afterwards. Clearing the log
        // first keeps the cases apart.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.line});
        EXPECT_EQ(Driver().*c.field, c.kept);
    }
    Seconds(2);
    EXPECT_GT(Controller().speed, 40.0f);
}

TEST_F(OneRider, WithoutAPathItSaysSoOnceAndStands) {
    Driver().waypointsContainer = nullptr;
    Seconds(2);
    // Said once over two seconds of steps, not on each of them.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"vehicle: computer driver \"rider 0\" has no waypoint path to ride; "
                                                     "set its waypointsContainer"});
    EXPECT_LT(Controller().speed, 1.0f);
    // The path can be given back while running; the driver takes it up without being built anew.
    Driver().waypointsContainer = rig.container;
    Seconds(3);
    EXPECT_GT(Controller().speed, 20.0f);
}

TEST_F(OneRider, TheFinishingStopLeavesItStanding) {
    Seconds(5);
    // As the race stops a finished rider.
    Controller().externallyControlled = false;
    rig.engine.Destroy(*rider->GetComponent<BoxCollider>());
    // The driver is gone from here on, so nothing below calls Driver().
    rig.engine.Destroy(Driver());
    Controller().KillEngine();
    // Killing the engine only ends the drive; the speed it already has must be taken away
    // separately.
    Body().SetVelocity(glm::vec3(0.0f));
    rider->GetTransform().Child(0).GetObject().GetComponent<NavigationAgent>()->SetEnabled(false);
    Seconds(3);
    EXPECT_LT(Controller().speed, 3.0f);
    EXPECT_TRUE(rig.container->Agents().empty());
    EXPECT_TRUE(log.Errors().empty());
}

// Both ways of getting stuck must end the same: upright, nearly at rest, on the rider's own line
// at a waypoint it has passed.
TEST(StuckRider, IsPutBackUprightAtTheLastWaypointItPassed) {
    struct Case {
        const char* what;
        bool upsideDown;
        bool wall;
    };
    for (const Case c : {Case{"upside down", true, false}, Case{"against a wall", false, true}}) {
        SCOPED_TRACE(c.what);
        RaceRig rig;
        const float along = 40;
        const glm::vec3 start = rig.container->Path().PointAt(along, 0);
        Object& rider = rig.AddRiderAt("rider", start + glm::vec3(0, c.upsideDown ? 1.5f : 0, 0), {0, 0, 1}, 1);
        // Half a turn about +Z, the way it faces, so it lies on its back still pointing along the
        // road. It starts 1.5 m up to leave room for that.
        if (c.upsideDown) rider.GetTransform().SetRotation(glm::angleAxis(3.14159265f, glm::vec3(0, 0, 1)));
        if (c.wall) {
            Object& wall = rig.engine.CreateObject("Wall");
            wall.GetTransform().SetPosition(start + glm::vec3(0, 1, 8));
            wall.AddComponent<BoxCollider>(glm::vec3(14, 2, 1));
        }
        // Stays negative if no put-back comes within 6 s, which the assertion after the loop
        // catches.
        double putBackAt = -1;
        while (putBackAt < 0 && rig.Seconds() < 6) {
            rig.Steps(1);
            if (rig.Driver(0).Brain() && rig.Driver(0).Brain()->PutBacks() > 0) putBackAt = rig.Seconds();
        }
        ASSERT_GT(putBackAt, 0);
        // The wall stops it within 2 s of the start; it stands 2 s (or lies 1 s) before it is put back.
        EXPECT_LT(putBackAt, c.wall ? 2 + DriverBrain::kStuckSeconds : 3.0);
        const size_t waypoint = rig.Driver(0).Brain()->LastWaypoint();
        const float placed = rig.container->Path().Line().DistanceAt(waypoint);
        // The wall's centre is 8 m ahead of the start at 40 m, so a waypoint beyond 48 m would lie
        // past it.
        EXPECT_LE(placed, along + 8);
        // The point is taken at the rider's own sideways offset, not on the centre line.
        const glm::vec3 road = rig.container->Path().PointAt(placed, rig.Driver(0).Brain()->LineOffset());
        EXPECT_LT(glm::length(rig.Body(0).Position() - road), 0.2f);
        // The cosine of the lean: 0.99 allows about 8 degrees from upright.
        EXPECT_GT(glm::dot(rig.Body(0).Rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.99f);
        // At rest but for one step of settling onto the road.
        EXPECT_LT(glm::length(rig.Body(0).Velocity()), 0.2f);
    }
}

// In a race a rider's laps are its race position's, and a put-back keeps them: starting past the
// first bend's checkpoint, it has missed that one, so its own path's lap at the line is not a lap of
// the race, and a put-back there stands before that gate instead, from where it passes it.
struct RiderInARace {
    const pm::testing::TestTrack& layout = pm::testing::GetTestTrack();
    RaceRig rig;
    racepos::RacePosition* position = nullptr;
    // Read from `layout`, which therefore has to be declared before it.
    float gate = layout.checkpoints.at(0).distance;

    explicit RiderInARace(bool upsideDown) {
        std::vector<float> checkpoints;
        for (const auto& mark : layout.checkpoints) checkpoints.push_back(mark.distance);
        auto& track = rig.engine.CreateObject("Track").AddComponent<racepos::RaceTrack>(
            racepos::TrackPath("test track", layout.centreLine), checkpoints, layout.roadWidth);
        // 8 m past the first checkpoint, so that gate counts as missed from the start.
        const pm::testing::TrackMark at = layout.MarkAt(gate + 8);
        Object& rider = rig.AddRiderAt("rider", at.position + glm::vec3(0, upsideDown ? 1.5f : 0, 0), at.forward, 3);
        // The right-hand rotation applies first: face along the road, then roll half a turn about
        // that direction.
        if (upsideDown)
            rider.GetTransform().SetRotation(glm::angleAxis(3.14159265f, at.forward) *
                                             glm::quatLookAtLH(at.forward, glm::vec3(0, 1, 0)));
        position = &rider.AddComponent<racepos::RacePosition>();
        position->track = &track;
    }
};

TEST(RiderInARaceTest, ItsLapsAreItsRacePositionsNotItsPaths) {
    RiderInARace race(false);
    // The brain may not exist before the first steps, so null is tested before its lap is read.
    // This lap is the path's own count.
    while (race.rig.Driver(0).Brain() == nullptr || race.rig.Driver(0).Brain()->Lap() == 0) {
        ASSERT_LT(race.rig.Seconds(), 120) << "never round";
        race.rig.Steps(1);
    }
    // One more second, so that a lap wrongly counted late would still show.
    race.rig.Steps(RaceRig::kStepsPerSecond);
    EXPECT_EQ(race.position->LapsCompleted(), 0);
    EXPECT_EQ(race.rig.Driver(0).lap, 0);
}

TEST(RiderInARaceTest, PutBackPastACheckpointItMissedItStandsBeforeThatGate) {
    RiderInARace race(true);
    while (race.rig.Driver(0).Brain() == nullptr || race.rig.Driver(0).Brain()->PutBacks() == 0) {
        ASSERT_LT(race.rig.Seconds(), 5) << "never put back";
        race.rig.Steps(1);
    }
    // One step more, so the race position is measured from where the rider now stands.
    race.rig.Steps(1);
    EXPECT_NEAR(race.position->Distance(), race.gate - racepos::RacePosition::kPutBackBeforeCheckpoint, 0.5f);
    EXPECT_GT(glm::dot(race.rig.Body(0).Rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.99f);
    race.rig.Steps(3 * RaceRig::kStepsPerSecond);
    // From before the gate it rides over it within 3 s, so the checkpoint now counts and the next
    // time round is a full lap.
    EXPECT_EQ(race.position->CheckpointsPassed(), 1);
    while (race.position->LapsCompleted() == 0) {
        ASSERT_LT(race.rig.Seconds(), 120) << "never round";
        race.rig.Steps(1);
    }
    EXPECT_EQ(race.rig.Driver(0).lap, 1);
}

}  // namespace
}  // namespace pm::vehicle
