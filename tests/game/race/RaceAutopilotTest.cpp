#include <cmath>
#include <optional>

#include <gtest/gtest.h>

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
    vehicle::testing::RaceRig rig;
    LogCapture log;
    RaceSceneParts parts{
        .engine = rig.engine, .mode = tracks::TrackMode::Dirt, .level = 1, .quality = 2, .track = nullptr};
    bike::BikePhysics* bike = nullptr;
    RaceAutopilot* autopilot = nullptr;
    Rigidbody* body = nullptr;

    explicit AutopilotRace(float skill, int computerRiders = 0, float riderSpeed = 100) {
        rig.engine.BuildObjects([&] {
            const pm::testing::TrackMark& slot = pm::testing::GetTestTrack().grid.at(0);
            Object& player = rig.engine.CreateObject("Player");
            player.GetTransform().SetPosition(slot.position);
            player.GetTransform().SetRotation(glm::quatLookAtLH(slot.forward, glm::vec3(0, 1, 0)));
            body = &bike::AddBikeBody(player, {});
            bike = &player.AddComponent<bike::BikePhysics>();
            parts.player = &player;
            parts.waypoints = rig.container;
            BuildRaceControls(parts);
            for (int i = 1; i <= computerRiders; ++i) rig.AddRider(i, 7, {.maximumSpeed = riderSpeed, .skill = 0.8f});
        });
        autopilot = parts.mobileControls->GetComponent<RaceAutopilot>();
        autopilot->engaged = true;
        autopilot->skill = skill;
        parts.mobileControls->SetActive(true);  // the start releases the riders
    }
    // Seconds until the player's bike has ridden one lap, or nothing within `limit`.
    std::optional<double> LapTime(double limit = 150) {
        while (rig.Seconds() < limit) {
            rig.Steps(1);
            if (autopilot->Brain() && autopilot->Brain()->Lap() >= 1) return rig.Seconds();
        }
        return std::nullopt;
    }
};

TEST(RaceAutopilot, RidesALapOfTheTestTrackByPressingTheButtonsOnlyAndBeatsTheComputerRiders) {
    AutopilotRace race(1.0f, 2);
    float steerSeen = 0;
    bool steeredBelowTheThreshold = false;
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
    EXPECT_EQ(race.autopilot->Brain()->PutBacks(), 0);
    for (size_t i = 0; i < race.rig.riders.size(); ++i)
        EXPECT_EQ(race.rig.Driver(i).lap, 0) << "computer rider " << i << " finished the lap first";
    EXPECT_TRUE(race.log.Errors().empty()) << race.log.Errors().front();
}

TEST(RaceAutopilot, SkillOneRidesFasterThanSkillNothing) {
    AutopilotRace best(1.0f), worst(0.0f);
    const auto fast = best.LapTime(), slow = worst.LapTime();
    ASSERT_TRUE(fast && slow);
    EXPECT_LT(*fast * 1.1, *slow) << *fast << " s against " << *slow << " s";
}

TEST(RaceAutopilot, SwitchedOffOrWithTheControlsHiddenItLetsGoOfEveryButton) {
    AutopilotRace race(1.0f);
    race.rig.Steps(240);
    ASSERT_GT(race.body->Velocity().z, 3.0f);
    const auto anyHeld = [&] {
        for (const char* name : {"Gas", "Brake", "Left", "Right"})
            if (race.rig.engine.FindIncludingInactive(name)->GetComponent<Controller_bike_yul>()->HeldBy(
                    Controller_bike_yul::Presser::Autopilot))
                return true;
        return false;
    };
    EXPECT_TRUE(anyHeld());
    race.autopilot->engaged = false;
    race.rig.Steps(1);
    EXPECT_FALSE(anyHeld());
    race.autopilot->engaged = true;
    race.rig.Steps(120);
    EXPECT_TRUE(anyHeld());
    race.parts.mobileControls->SetActive(false);
    race.parts.mobileControls->SetActive(true);
    race.rig.Steps(1);  // a new reaction time: nothing is pressed at once
    EXPECT_FALSE(anyHeld());
}

}  // namespace
}  // namespace pm::game::testing
