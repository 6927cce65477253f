/*
 * Puts the race autopilot on a real bike on the packages' test track and checks how it rides
 * through the on-screen buttons. AutopilotRace builds the player, the driving controls and
 * optional computer riders in one scene build, then engages the autopilot and activates the
 * controls to start. The tests step the rig and read the autopilot's brain, the bike's state and
 * the captured log. They cover lap pace, the release of buttons, backing off from a wall and the
 * grip estimate.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "game/race/Controller_bike_yul.h"
#include "game/race/RaceAutopilot.h"
#include "game/scenes/RaceSceneParts.h"
#include "packages/bike/BikePhysics.h"
#include "tests/packages/vehicle/RaceRig.h"

namespace pm::game::testing {
namespace {

// The player's bike on the grid of the packages' test track, with the race's driving controls and
// their autopilot, beside computer riders on the slots behind it.
struct AutopilotRace {
    // Must stay declared before parts, which binds to rig.engine while the members are being
    // initialised.
    vehicle::testing::RaceRig rig;
    LogCapture log;
    RaceSceneParts parts{
        .engine = rig.engine, .mode = tracks::TrackMode::Dirt, .level = 1, .quality = 2, .track = nullptr};
    bike::BikePhysics* bike = nullptr;
    RaceAutopilot* autopilot = nullptr;
    Rigidbody* body = nullptr;

    // On grid slot 0, or where `place` puts it (its position and nose) with whatever `build` adds.
    struct Start {
        // When this is unset the bike takes the position and forward direction of grid slot 0.
        std::optional<std::pair<glm::vec3, glm::vec3>> place;
        std::function<void(Engine&)> build;
    };
    explicit AutopilotRace(float skill, int computerRiders = 0, float riderSpeed = 100, const Start& start = {}) {
        rig.engine.BuildObjects([&] {
            const pm::testing::TrackMark& slot = pm::testing::GetTestTrack().grid.at(0);
            const auto [position, nose] = start.place.value_or(std::pair{slot.position, slot.forward});
            // Extra objects are made before the player and in the same build, so the scene has
            // them from its first step.
            if (start.build) start.build(rig.engine);
            Object& player = rig.engine.CreateObject("Player");
            player.GetTransform().SetPosition(position);
            // The nose is normalised here, so a caller may give a direction of any length except
            // zero.
            player.GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(nose), glm::vec3(0, 1, 0)));
            body = &bike::AddBikeBody(player, {});
            bike = &player.AddComponent<bike::BikePhysics>();
            parts.player = &player;
            parts.waypoints = rig.container;
            // BuildRaceControls gets parts as its only argument, so the player and the waypoints
            // have to be filled in before this call. It sets parts.mobileControls, which is read
            // after the build.
            BuildRaceControls(parts);
            // Slot 0 is the player's, so the computer riders start from slot 1.
            for (int i = 1; i <= computerRiders; ++i) rig.AddRider(i, 7, {.maximumSpeed = riderSpeed, .skill = 0.8f});
        });
        autopilot = parts.mobileControls->GetComponent<RaceAutopilot>();
        // Engagement and skill are set before the controls are activated, so the autopilot's first
        // active step already uses them.
        autopilot->engaged = true;
        autopilot->skill = skill;
        parts.mobileControls->SetActive(true);  // the start releases the riders
    }
    // Seconds until the player's bike has ridden one lap, or nothing within `limit`.
    std::optional<double> LapTime(double limit = 150) {
        // The limit is compared with the rig's total time, not with the time since this call, so
        // steps taken earlier count against it.
        while (rig.Seconds() < limit) {
            rig.Steps(1);
            // The brain is tested for null first, because the autopilot may not have one yet when
            // the first steps are run.
            if (autopilot->Brain() && autopilot->Brain()->Lap() >= 1) return rig.Seconds();
        }
        return std::nullopt;
    }
};

TEST(RaceAutopilot, RidesALapOfTheTestTrackByPressingTheButtonsOnlyAndBeatsTheComputerRiders) {
    AutopilotRace race(1.0f, 2);
    float steerSeen = 0;
    bool steeredBelowTheThreshold = false;
    // Stepped by hand rather than through LapTime, because the steering has to be sampled after
    // each step.
    while (race.rig.Seconds() < 150 && !(race.autopilot->Brain() && race.autopilot->Brain()->Lap() >= 1)) {
        race.rig.Steps(1);
        const float steer = std::abs(race.bike->steerAmount);
        steerSeen = std::max(steerSeen, steer);
        // The bike only ever gets what the buttons give: straight, or a steering value past 0.2.
        if (steer > 0 && steer <= Controller_bike_yul::kSteerThreshold) steeredBelowTheThreshold = true;
    }
    ASSERT_TRUE(race.autopilot->Brain() && race.autopilot->Brain()->Lap() >= 1) << "no lap in 150 s";
    EXPECT_FALSE(steeredBelowTheThreshold);
    EXPECT_GT(steerSeen, 0.5f);
    // No put-backs means that the lap was ridden from start to finish without the bike being set
    // back on the track.
    EXPECT_EQ(race.autopilot->Brain()->PutBacks(), 0);
    // Checked at the moment the player completes its lap, so a rider with lap 0 is still behind
    // it.
    for (size_t i = 0; i < race.rig.riders.size(); ++i)
        EXPECT_EQ(race.rig.Driver(i).lap, 0) << "computer rider " << i << " finished the lap first";
    EXPECT_TRUE(race.log.Errors().empty()) << race.log.Errors().front();
}

TEST(RaceAutopilot, SkillOneRidesFasterThanSkillNothing) {
    AutopilotRace best(1.0f), worst(0.0f);
    const auto fast = best.LapTime(), slow = worst.LapTime();
    ASSERT_TRUE(fast && slow);
    // The gap must be clear, not just measurable: a best lap of 60 s asks for more than 66 s from
    // the worst.
    EXPECT_LT(*fast * 1.1, *slow) << *fast << " s against " << *slow << " s";
}

TEST(RaceAutopilot, SwitchedOffOrWithTheControlsHiddenItLetsGoOfEveryButton) {
    AutopilotRace race(1.0f);
    race.rig.Steps(240);
    // Makes sure that the bike is really under way, so that the release checked below is a change
    // and not the resting state.
    ASSERT_GT(race.body->Velocity().z, 3.0f);
    const auto anyHeld = [&] {
        // The lookup includes inactive objects, and HeldBy asks only about the autopilot's own
        // press, not about other pressers.
        for (const char* name : {"Gas", "Brake", "Left", "Right"})
            if (race.rig.engine.FindIncludingInactive(name)->GetComponent<Controller_bike_yul>()->HeldBy(
                    Controller_bike_yul::Presser::Autopilot))
                return true;
        return false;
    };
    EXPECT_TRUE(anyHeld());
    race.autopilot->engaged = false;
    // One step is all the autopilot gets to let go after it is switched off.
    race.rig.Steps(1);
    EXPECT_FALSE(anyHeld());
    race.autopilot->engaged = true;
    race.rig.Steps(120);
    EXPECT_TRUE(anyHeld());
    // Hidden and shown again with no step between, so the buttons must have been released by the
    // deactivation itself.
    race.parts.mobileControls->SetActive(false);
    race.parts.mobileControls->SetActive(true);
    race.rig.Steps(1);  // a new reaction time: nothing is pressed at once
    EXPECT_FALSE(anyHeld());
}

TEST(RaceAutopilot, StuckNoseFirstAgainstAWallItBacksOffByTheButtonsAndRidesOnAlongThePath) {
    // Three metres right of the centre line on the first straight, its nose 60 degrees to the right,
    // a wall a metre past its front wheel.
    const vehicle::WaypointPath path("test track", pm::testing::GetTestTrack().centreLine,
                                     pm::testing::GetTestTrack().roadWidth);
    constexpr float kFrom = 20;
    // The direction of the path at 20 m, taken from two centre line points one metre apart along
    // it.
    const glm::vec3 along = glm::normalize(path.PointAt(kFrom + 1, 0) - path.PointAt(kFrom, 0));
    // A quarter turn in the ground plane: a path along +z, (0, 0, 1), gives (1, 0, 0) as its
    // right.
    const glm::vec3 right(along.z, 0, -along.x);
    // The weights are the cosine and sine of 60 degrees, 0.5 and 0.866.
    const glm::vec3 nose = glm::normalize(along * 0.5f + right * 0.866f);
    const glm::vec3 at = path.PointAt(kFrom, 3) + glm::vec3(0, 0.5f, 0);
    AutopilotRace race(1.0f, 0, 100,
                       {.place = std::pair{at, nose}, .build = [&](Engine& engine) {
                            Object& wall = engine.CreateObject("Wall");
                            wall.GetTransform().SetPosition(at + nose * 2.6f);
                            // Turned to face along the nose, so the bike meets the wall squarely
                            // although it stands at an angle to the road.
                            wall.GetTransform().SetRotation(glm::quatLookAtLH(nose, glm::vec3(0, 1, 0)));
                            wall.AddComponent<BoxCollider>(glm::vec3(10, 3, 0.6f));
                        }});
    bool backedOff = false, reversed = false;
    float jump = 0;
    glm::vec3 last = race.body->Position();
    while (race.rig.Seconds() < 12) {
        race.rig.Steps(1);
        backedOff = backedOff || race.autopilot->BackingOff();
        reversed = reversed || race.bike->State().forwardSpeed < -1.0f;
        // Keeps the longest move made in a single step. A put-back would show as one leap, while
        // riding spreads the distance over many steps.
        jump = std::max(jump, glm::length(race.body->Position() - last));
        last = race.body->Position();
    }
    EXPECT_TRUE(backedOff);
    EXPECT_TRUE(reversed);
    EXPECT_LT(jump, 0.5f) << "the bike was moved, not ridden";
    const vehicle::DriverBrain& brain = *race.autopilot->Brain();
    // The brain's distance must pass 60 m, so getting free of the wall is not enough; the bike has
    // to ride on past it.
    EXPECT_GT(brain.Distance(), kFrom + 40) << "it did not ride on along the path";
    // Lateral is measured from the centre line, so half the road's width is the edge on either
    // side.
    EXPECT_LT(std::abs(brain.Lateral()), path.WidthAt(brain.Distance()) / 2) << "it is off the road";
    EXPECT_GT(race.bike->State().speed, 20.0f);
    EXPECT_TRUE(race.log.Errors().empty()) << race.log.Errors().front();
}

TEST(RaceAutopilot, TheGripItJudgesFollowsTheSurfaceTakingLessAtOnceAndMoreOnlyOnceItHasRiddenOnIt) {
    struct Case {
        float guess, road;
        float after1s, after5s;
    };
    // Too high a guess (1.0 on 0.2) must be down to 0.2 within a second. Too low a guess (0.2 on
    // 1.0) still stands after one second and has risen to 1.0 after five. A right guess stays put.
    for (const Case c : {Case{1.0f, 0.2f, 0.2f, 0.2f}, Case{0.5f, 0.5f, 0.5f, 0.5f}, Case{0.2f, 1.0f, 0.2f, 1.0f}}) {
        AutopilotRace race(1.0f, 0, 100, {.build = [&](Engine& engine) {
                               auto surface = std::make_shared<PhysicsMaterial>();
                               surface->friction = c.road;
                               // The friction goes on the road's collider during the build, so the
                               // bike touches the changed surface from the start.
                               engine.Find("Road")->GetComponent<TriangleMeshCollider>()->SetMaterial(surface);
                           }});
        // Set before the steps below, so the autopilot sets off with the wrong guess.
        race.autopilot->grip = c.guess;
        race.rig.Steps(vehicle::testing::RaceRig::kStepsPerSecond);
        EXPECT_FLOAT_EQ(race.autopilot->grip, c.after1s) << c.guess << " on " << c.road;
        // Four more seconds on top of the first make the five that after5s stands for.
        race.rig.Steps(4 * vehicle::testing::RaceRig::kStepsPerSecond);
        EXPECT_FLOAT_EQ(race.autopilot->grip, c.after5s) << c.guess << " on " << c.road;
        ASSERT_TRUE(race.autopilot->Brain());
        // The brain must plan with the estimate the autopilot now holds, not with the value it
        // began with.
        EXPECT_FLOAT_EQ(race.autopilot->Brain()->Settings().grip, race.autopilot->grip);
    }
}

}  // namespace
}  // namespace pm::game::testing
