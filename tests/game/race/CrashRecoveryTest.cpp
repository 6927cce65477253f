// The player's bike after a crash: a fallen or stuck bike is put back upright on the centre line, no
// further along than it had got and with its laps as they were; a bike that rides, or has finished,
// is left alone.
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/CrashRecovery.h"
#include "packages/bike/BikeModel.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "tests/packages/vehicle/RaceRig.h"
#include "tests/support/TestTrack.h"

namespace pm::game {
namespace {

constexpr int kSteps = vehicle::testing::RaceRig::kStepsPerSecond;

// The test track's road and race track, and the player's bike as the race builds it, `roll` degrees
// about its heading, `lateral` metres right of the centre line at `distance`.
struct CrashRig {
    const pm::testing::TestTrack& layout = pm::testing::GetTestTrack();
    vehicle::testing::RaceRig rig;
    racepos::RaceTrack* track = nullptr;
    Object* bike = nullptr;
    bike::BikePhysics* physics = nullptr;
    Rigidbody* body = nullptr;
    racepos::RacePosition* position = nullptr;
    CrashRecovery* recovery = nullptr;

    CrashRig(float distance, float lateral, float roll) {
        std::vector<float> checkpoints;
        for (const auto& mark : layout.checkpoints) checkpoints.push_back(mark.distance);
        track = &rig.engine.CreateObject("Track").AddComponent<racepos::RaceTrack>(
            racepos::TrackPath("test track", layout.centreLine), checkpoints, layout.roadWidth);

        const pm::testing::TrackMark at = layout.MarkAt(distance);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), at.forward));
        bike = &rig.engine.CreateObject("Player");
        // Rolled over, the body would start inside the road: lift it by as much as the roll turns it down.
        const float lift = 0.05f + 0.65f * (1 - std::cos(glm::radians(roll)));
        bike->GetTransform().SetPosition(at.position + right * lateral + glm::vec3(0, lift, 0));
        bike->GetTransform().SetRotation(glm::angleAxis(glm::radians(roll), at.forward) *
                                         glm::quatLookAtLH(at.forward, glm::vec3(0, 1, 0)));
        const bike::BikeSettings settings;
        body = &bike::AddBikeBody(*bike, settings);
        physics = &bike->AddComponent<bike::BikePhysics>(settings);
        position = &bike->AddComponent<racepos::RacePosition>();
        position->track = track;
        bike->AddComponent<racepos::RaceLap>();
        recovery = &bike->AddComponent<CrashRecovery>();
    }

    // A barrier across the whole road, `distance` m along the track.
    void WallAt(float distance) {
        Object& barrier = rig.engine.CreateObject("Wall");
        barrier.GetTransform().SetPosition(layout.MarkAt(distance).position + glm::vec3(0, 1, 0));
        barrier.AddComponent<BoxCollider>(glm::vec3(layout.roadWidth + 4, 2, 1));
    }

    // Steps until the first put-back (at most `seconds`); the seconds it took, or -1. `before` gets
    // the bike's progress in the step before it.
    double UntilPutBack(double seconds, double& before) {
        for (int step = 0; step < seconds * kSteps; ++step) {
            before = position->Progress();
            rig.Steps(1);
            if (recovery->PutBacks() > 0) return rig.Seconds();
        }
        return -1;
    }
    float Upright() const { return glm::dot(body->Rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)); }
};

struct Fall {
    const char* what;
    float distance, lateral, roll;
};

TEST(CrashRecovery, AFallenBikeStandsOnTheCentreLineNoFurtherOnWithItsLapsKept) {
    const Fall falls[] = {
        {"on its right side mid-straight", 40, 3.5f, 90},
        {"upside down", 60, -2, 180},
        {"on its left side just past the line", 1.0f, 4, -90},
        {"on its side in the first bend", 175, 3, 90},
    };
    for (const Fall& fall : falls) {
        SCOPED_TRACE(fall.what);
        CrashRig crash(fall.distance, fall.lateral, fall.roll);
        crash.rig.Steps(2);
        const int laps = crash.position->LapsCompleted();
        const int checkpoints = crash.position->CheckpointsPassed();
        double before = 0;
        const double at = crash.UntilPutBack(3.0, before);
        ASSERT_GT(at, 0) << "never put back";
        EXPECT_GT(at, crash.recovery->beatSeconds) << "put back before the beat";

        crash.rig.Steps(kSteps);  // settling on its wheels
        const float distance = crash.position->Distance();
        const racepos::TrackPath& line = crash.track->Path();
        EXPECT_LE(crash.position->Progress(), before + 0.05);
        EXPECT_GT(crash.position->Progress(), before - 1.0);
        EXPECT_LT(glm::distance(crash.body->Position(), line.PointAt(distance)), 0.3f);
        EXPECT_GT(crash.Upright(), 0.95f);
        EXPECT_GT(glm::dot(crash.body->Rotation() * glm::vec3(0, 0, 1), line.DirectionAt(distance)), 0.95f);
        EXPECT_LT(crash.physics->State().speed, 3.0f);
        EXPECT_EQ(crash.position->LapsCompleted(), laps);
        EXPECT_EQ(crash.position->CheckpointsPassed(), checkpoints);
        EXPECT_EQ(crash.recovery->PutBacks(), 1);
        EXPECT_FALSE(crash.physics->State().fallen);
    }
}

// Down past a bend's checkpoint that it went round off the road, it is put back before the gate, and
// riding on it passes it: the lap is not lost.
TEST(CrashRecovery, ABikeDownPastACheckpointItMissedStandsBeforeThatGate) {
    const float gate = pm::testing::GetTestTrack().checkpoints[0].distance;
    CrashRig crash(gate + 8, 3, 90);
    crash.rig.Steps(2);
    ASSERT_EQ(crash.position->CheckpointsPassed(), 0);
    double before = 0;
    ASSERT_GT(crash.UntilPutBack(3.0, before), 0) << "never put back";
    crash.rig.Steps(kSteps);
    EXPECT_NEAR(crash.position->Distance(), gate - racepos::RacePosition::kPutBackBeforeCheckpoint, 0.5f);
    crash.physics->accelFwd = 1;
    crash.rig.Steps(3 * kSteps);
    EXPECT_EQ(crash.position->CheckpointsPassed(), 1);
}

// Down on a jump's take-off, it is put back before the climb with a run-up to it: set down on the
// ramp or at its foot, a bike slides back down on snow.
TEST(CrashRecovery, ABikeDownOnATakeOffStandsBackWithARunUp) {
    const float lip = pm::testing::GetTestTrack().jumpLip.distance;
    constexpr float kClimb = 20, kEntry = 15;  // the test track's hill before its lip
    CrashRig crash(lip - 5, 3, 90);
    crash.rig.Steps(2);
    double before = 0;
    ASSERT_GT(crash.UntilPutBack(3.0, before), 0) << "never put back";
    crash.rig.Steps(kSteps);
    const float placed = crash.position->Distance();
    EXPECT_LE(placed + racepos::RacePosition::kRunUp, lip - kClimb);
    EXPECT_GE(placed + racepos::RacePosition::kRunUp, lip - kClimb - kEntry);
    crash.physics->accelFwd = 1;
    crash.rig.Steps(6 * kSteps);
    EXPECT_GT(crash.position->Distance(), lip);
}

TEST(CrashRecovery, ARidingOrWaitingBikeIsNeverMoved) {
    CrashRig riding(10, 0, 0);
    riding.physics->accelFwd = 1;
    riding.rig.Steps(5 * kSteps);
    EXPECT_GT(riding.position->Progress(), 40);
    EXPECT_GT(riding.Upright(), 0.95f);

    // Slower than a stuck bike but moving along the track with the throttle open is riding too.
    CrashRig crawling(30, 0, 0);
    crawling.physics->LimitForwardSpeed = 5;
    crawling.physics->accelFwd = 1;
    crawling.rig.Steps(8 * kSteps);
    EXPECT_GT(crawling.position->Progress(), 36);
    EXPECT_LT(crawling.physics->State().speed, 7.0f);

    // Standing still with the throttle shut is waiting, not being stuck.
    CrashRig waiting(30, 0, 0);
    waiting.rig.Steps(6 * kSteps);
    EXPECT_EQ(riding.recovery->PutBacks() + crawling.recovery->PutBacks() + waiting.recovery->PutBacks(), 0);
}

TEST(CrashRecovery, ABikeStuckAgainstAWallWithTheThrottleOpenIsPutBack) {
    CrashRig crash(30, 0, 0);
    crash.WallAt(32);
    crash.physics->accelFwd = 1;
    double before = 0;
    const double at = crash.UntilPutBack(6.0, before);
    ASSERT_GT(at, 0) << "never put back";
    EXPECT_GT(at, crash.recovery->stuckSeconds + crash.recovery->beatSeconds);
    EXPECT_LE(crash.position->Progress(), before + 0.05);
}

// Turned round on the road and riding away from the way on with the throttle open: every metre it
// loses is one more to ride again, so it is put back well before the stuck time is up.
TEST(CrashRecovery, ABikeRidingTheWrongWayIsPutBackOnceItHasLostGround) {
    CrashRig crash(60, 0, 0);
    const glm::vec3 back = -crash.layout.MarkAt(60).forward;
    crash.body->SetRotation(glm::quatLookAtLH(back, glm::vec3(0, 1, 0)));
    crash.rig.Steps(2);
    const double start = crash.position->Progress();
    crash.physics->accelFwd = 1;
    double before = 0;
    const double at = crash.UntilPutBack(crash.recovery->stuckSeconds + crash.recovery->beatSeconds, before);
    ASSERT_GT(at, 0) << "never put back";
    EXPECT_LT(at, crash.recovery->stuckSeconds);
    EXPECT_LT(before, start - CrashRecovery::kLostGround);
}

// Pushing on and backing off in turns, with a moment of nothing between, against a wall it cannot
// get past: the time it asks to move adds up, whatever its speed.
TEST(CrashRecovery, ABikeRockingAgainstAWallWithoutGettingOnIsPutBack) {
    CrashRig crash(30, 0, 0);
    crash.WallAt(34);
    const auto phase = [&](float throttle, float brake, double seconds) {
        crash.physics->accelFwd = throttle;
        crash.physics->accelBack = brake;
        for (int step = 0; step < seconds * kSteps && crash.recovery->PutBacks() == 0; ++step) crash.rig.Steps(1);
    };
    for (int round = 0; round < 4 && crash.recovery->PutBacks() == 0; ++round) {
        phase(1, 0, 1.2);
        phase(0, 0, 0.3);
        phase(0, -1, 1.0);
        phase(0, 0, 0.3);
    }
    EXPECT_EQ(crash.recovery->PutBacks(), 1);
}

TEST(CrashRecovery, AFinishedBikeIsLeftLyingWhereItFell) {
    CrashRig crash(40, 3.5f, 90);
    crash.physics->activeControl = false;
    crash.rig.Steps(6 * kSteps);
    EXPECT_EQ(crash.recovery->PutBacks(), 0);
    EXPECT_LT(crash.Upright(), 0.5f);
}

// A race lost by another rider freezes the player's bike where it is, while its rider (the autopilot,
// a finger on the gas) may still ask it to go: it is neither stuck nor to be put back, over and over.
// Let go again, it rides on from where it stood.
TEST(CrashRecovery, ABikeTheRaceHoldsStillIsLeftWhereItIs) {
    CrashRig crash(30, 0, 0);
    crash.rig.Steps(kSteps);
    crash.body->SetKinematic(true);
    const glm::vec3 held = crash.body->Position();
    crash.physics->accelFwd = 1;
    crash.rig.Steps(8 * kSteps);
    EXPECT_EQ(crash.recovery->PutBacks(), 0);
    EXPECT_LT(glm::distance(crash.body->Position(), held), 0.01f);

    crash.body->SetKinematic(false);
    const double from = crash.position->Progress();
    crash.rig.Steps(3 * kSteps);
    EXPECT_GT(crash.position->Progress(), from + 10);
    EXPECT_EQ(crash.recovery->PutBacks(), 0);
}

}  // namespace
}  // namespace pm::game
