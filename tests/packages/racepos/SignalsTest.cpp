// The wrong-way signal, and input the tracker must refuse.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "engine/platform/Log.h"
#include "tests/packages/racepos/RaceRig.h"

namespace pm::racepos::testing {
namespace {

// Moves its object at a set velocity in every fixed step.
class Drift final : public Behaviour {
public:
    // Metres per second along the world axes; it stays zero until a test sets it, so the object
    // stands still before then.
    glm::vec3 velocity{0.0f};

protected:
    // The rig runs two fixed steps in a 1/60 s frame, so 10 m/s moves the object 1/12 m a step.
    // World space keeps the object's own rotation out of the path.
    void FixedUpdate() override { GetTransform().Translate(velocity * GetEngine().GetTime().DeltaTime(), Space::World); }
};

// On the main straight, whose direction is +Z: `degrees` turns from it toward +X.
glm::vec3 Heading(float degrees, float speed) {
    // 0 degrees gives (0, 0, speed), 90 gives (speed, 0, 0) and 180 gives (0, 0, -speed), which is
    // straight back along the straight.
    const float a = glm::radians(degrees);
    return glm::vec3(std::sin(a), 0, std::cos(a)) * speed;
}

TEST_F(RaceRig, WrongWayIsMovingMoreThan120DegreesFromTheTrackForOverASecond) {
    struct Case {
        const char* name;
        float degrees, speed;
        double seconds;
        bool wrongWay;
    };
    // Each limit is tried from both sides: 110 and 130 degrees around 120, 0.9 s and 1.1 s around
    // one second. The last row shows that 0.5 m/s is too slow to count, even after three seconds.
    // At 250 km/h (69.4 m/s) the rider covers 76 m in 1.1 s and so backs across the line, from 50
    // m to about -26 m, without losing the signal.
    const Case cases[] = {
        {"ahead", 0, 10, 2.0, false},
        {"across the road at 110 degrees", 110, 10, 2.0, false},
        {"at 130 degrees for 0.9 s", 130, 10, 0.9, false},
        {"at 130 degrees for 1.1 s", 130, 10, 1.1, true},
        {"straight back for 0.9 s", 180, 10, 0.9, false},
        {"straight back for 1.1 s", 180, 10, 1.1, true},
        {"straight back at 250 km/h", 180, 250 / 3.6f, 1.1, true},
        {"straight back at walking pace", 180, 0.5f, 3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rider r = AddRider(c.name, 50);
        r.object->AddComponent<Drift>().velocity = Heading(c.degrees, c.speed);
        // Run rounds to whole frames: 0.9 s is 54 and 1.1 s is 66, six frames either side of the
        // second.
        Run(c.seconds);
        EXPECT_EQ(r.position->WrongWay(), c.wrongWay);
        // One engine serves the whole table, so each rider is switched off when its case ends.
        r.object->SetActive(false);
    }
}

TEST_F(RaceRig, WrongWayEndsAsSoonAsTheRiderTurnsAndItsSecondStartsAgain) {
    const Rider r = AddRider("rider", 50);
    Drift& drift = r.object->AddComponent<Drift>();
    drift.velocity = Heading(180, 10);
    Run(1.5);
    ASSERT_TRUE(r.position->WrongWay());
    drift.velocity = Heading(0, 10);
    Frames(2);  // three steps or four: the track looks before the rider moves in each
    EXPECT_FALSE(r.position->WrongWay());
    drift.velocity = Heading(180, 10);
    // Neither 0.6 s stretch is over a second, but the two together are. Had the turn not cleared
    // the earlier 1.5 s, the signal would already be back at the first check.
    Run(0.6);
    EXPECT_FALSE(r.position->WrongWay());
    Run(0.6);
    EXPECT_TRUE(r.position->WrongWay());
}

TEST_F(RaceRig, APositionThatIsNotANumberIsRefusedWithOneLogLineAndChangesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Rider ahead = AddRider("ahead", 70);
    const Rider r = AddRider("rider 3", 50);
    // Gives the track its first looks at both riders, so that there is a good progress and rank to
    // hold. Ranks count from 0: the rider at 70 m leads and this one is 1.
    Frames(2);
    ASSERT_NEAR(r.position->Progress(), 50, 0.01);
    ASSERT_EQ(r.position->racePosition, 1);

    LogCapture log;
    // The rider has no legs, so its Ride never writes the position and the bad value lasts through
    // all ten frames. That is twenty fixed steps, yet one log line is expected.
    r.object->GetTransform().SetPosition({nan, 0, 50});
    Frames(10);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"racepos: rider \"rider 3\" is at (nan, 0, 50), not a finite "
                                                     "position; its place in the race is held until it has one"});
    EXPECT_NEAR(r.position->Progress(), 50, 0.01);
    EXPECT_EQ(r.position->racePosition, 1);
    EXPECT_EQ(ahead.position->racePosition, 0);

    // Back on the track, ahead of the other rider: followed again, and ranked again.
    Put(r, 80);
    Frames(1);
    EXPECT_NEAR(r.position->Progress(), 80, 0.01);
    EXPECT_EQ(r.position->racePosition, 0);

    // A new fault is a new line.
    log.Clear();
    // Only the height is infinite here; x and z alone would still give a place on the track, but
    // the position is refused as a whole.
    r.object->GetTransform().SetPosition({0, inf, 80});
    Frames(3);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("racepos: rider \"rider 3\" is at (0, inf, 80), not a finite position; its place in "
                             "the race is held until it has one"));
    EXPECT_NEAR(r.position->Progress(), 80, 0.01);
}

TEST_F(RaceRig, ARiderFirstSeenAtAPositionThatIsNotANumberIsPlacedOnceItHasOne) {
    LogCapture log;
    const Rider r = AddRider("late", 0);
    // Set before the first frame, so the tracker has no earlier good position to fall back on and
    // the rider is not on the track at all.
    r.object->GetTransform().SetPosition(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
    Frames(5);
    EXPECT_FALSE(r.position->OnTrack());
    EXPECT_EQ(log.Errors().size(), 1u);
    Put(r, length - 8);
    Frames(1);
    EXPECT_TRUE(r.position->OnTrack());
    // A rider first seen 8 m short of the line counts as behind it, at -8 and not at length - 8,
    // just as on a starting grid.
    EXPECT_NEAR(r.position->Progress(), -8, 0.01);
    EXPECT_EQ(r.position->LapsCompleted(), 0);
}

TEST_F(RaceRig, ADisabledPositionComponentHoldsItsPlaceUntilEnabledAgain) {
    const Rider r = AddRider("rider", 50, {{80, 10}});
    Run(1);
    const double held = r.position->Progress();
    r.position->SetEnabled(false);
    // The ride goes on while the component is off, from about 60 m to about 70 m. The exact
    // comparison below shows that the progress was not touched meanwhile.
    Run(1);
    EXPECT_EQ(r.position->Progress(), held);
    r.position->SetEnabled(true);
    RideOut({r});
    EXPECT_NEAR(r.position->Progress(), 80, 0.01);
}

// Uses a bare engine instead of the rig, whose constructor would add a race track for the lonely
// rider to find.
TEST(RaceComponents, MissingLinksAreNamedInTheErrorLog) {
    StepClock clock;
    Engine engine(clock);
    LogCapture log;
    engine.CreateObject("lonely").AddComponent<RacePosition>();
    engine.CreateObject("lap only").AddComponent<RaceLap>();
    clock.Step();
    engine.Frame();
    // Comparing the whole list also checks that each fault is logged once and that nothing else
    // is.
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "racepos: rider \"lonely\" has no race track: set its track, or add a RaceTrack to its scene",
                  "racepos: the lap component of \"lap only\" has no position component: link one, or add a "
                  "RacePosition to its object"}));
}

}  // namespace
}  // namespace pm::racepos::testing
