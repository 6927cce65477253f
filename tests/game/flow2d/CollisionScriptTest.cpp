#include <cmath>
#include <string>
#include <vector>

#include "tests/game/flow2d/PlayscreenWorld.h"

namespace pm::game::testing {
namespace {

struct CollisionScriptTest : PlayscreenWorld {
    // The race of `level` 35 s in, with the riders' finish switched on; the riders held at the start
    // unless `released` (a released rider 0 counts its own waypoints).
    void Race(int level, bool released = true) {
        store->SetInt("rateUs", 1);
        Start({{"levelConditions", level}});
        if (released) StartRiders();
        RunUntilGameTime(35.1);
        ASSERT_TRUE(Shown("Oppo"));
    }
    using PlayscreenWorld::Race;
    std::vector<bool> Badges() const {
        std::vector<bool> shown;
        for (int place = 1; place <= 3; ++place) shown.push_back(Shown("Badge " + std::to_string(place)));
        return shown;
    }
};

TEST_F(CollisionScriptTest, ARiderIsCountedAtItsFinishOnlyPastOneHundredWaypoints) {
    for (int passed : {0, 100, 101, 400}) {
        SCOPED_TRACE(std::to_string(passed) + " waypoints passed");
        Race(1);
        RiderCrosses(2, passed);
        const bool counted = passed > 100;
        EXPECT_EQ(Race().posCounter, counted ? 1 : 0);
        EXPECT_EQ(Trigger(Rider(2)).once, counted);
        EXPECT_EQ(Driver(2).Enabled(), !counted);
    }
}

TEST_F(CollisionScriptTest, ARiderCrossingItsFinishInTheFirstThirtyFiveSecondsIsNotCounted) {
    store->SetInt("rateUs", 1);
    Start();
    RunUntilGameTime(34.5);
    RiderCrosses(1);
    EXPECT_EQ(Race().posCounter, 0);
    EXPECT_FALSE(Trigger(Rider(1)).once);
    RunUntilGameTime(35.1);
    RiderCrosses(1);
    EXPECT_EQ(Race().posCounter, 1);
}

// Level 4 rides two laps: a rider's first pass only counts its lap, a pass within 5 s of a counted one
// is not counted, and the one after the last lap stops the rider and parks it upright.
TEST_F(CollisionScriptTest, ARiderCountsItsLapsOnceEachAndIsParkedAfterTheLast) {
    Race(4, false);
    Object& rider = Rider(0);  // it rides a vehicle controller
    const double firstLap = RiderCrosses(0);
    EXPECT_EQ(Trigger(rider).currentLap, 2);
    EXPECT_EQ(Race().posCounter, 0);
    RunTo(firstLap + 4.8);
    RiderCrosses(0);
    EXPECT_EQ(Trigger(rider).currentLap, 2) << "within 5 s of the counted pass";
    EXPECT_EQ(Race().posCounter, 0);
    RunTo(firstLap + 5 - kJustBefore);
    EXPECT_TRUE(Trigger(rider).once);
    RunTo(firstLap + 5 + kJustAfter);
    EXPECT_FALSE(Trigger(rider).once);

    rider.GetTransform().SetEulerAngles({20, 70, -35});
    // Let go with no path to ride, so that the waypoint count set here is the one its finish reads.
    Driver(0).waypointsContainer = {};
    rider.GetComponent<vehicle::VehicleController>()->canControl = true;
    const double crossed = RiderCrosses(0);
    EXPECT_EQ(Race().posCounter, 1);
    EXPECT_FALSE(rider.GetComponent<vehicle::VehicleController>()->canControl);
    EXPECT_FALSE(Driver(0).Enabled());
    // The tilted rider turns as it rights itself: its heading a frame before it is parked.
    float heading = 0;
    while (!Kinematic(rider) && Now() < crossed + 2) {
        const glm::vec3 forward = rider.GetTransform().TransformDirection({0, 0, 1});
        heading = glm::degrees(std::atan2(forward.x, forward.z));
        Frame();
    }
    EXPECT_GE(Now(), crossed + 1 - kJustBefore) << "parked 1 s after its finish";
    EXPECT_LE(Now(), crossed + 1 + kJustAfter) << "parked 1 s after its finish";
    EXPECT_FLOAT_EQ(rider.GetTransform().LocalPosition().y, CollisionScript::kParkedHeight);
    const glm::vec3 upright = rider.GetTransform().EulerAngles();
    EXPECT_NEAR(std::remainder(upright.x, 360.0f), 0, 1e-3);
    EXPECT_NEAR(std::remainder(upright.z, 360.0f), 0, 1e-3);
    EXPECT_NEAR(std::remainder(upright.y - heading, 360.0f), 0, 1.0);
}

TEST_F(CollisionScriptTest, OnATwoLapLevelThePlayersFirstPassOnlyCountsTheLap) {
    Race(4);
    PlayerCrosses();
    EXPECT_EQ(Race().myLap, 2);
    EXPECT_EQ(Race().posCounter, 0);
    EXPECT_TRUE(Bike().GetComponent<bike::BikePhysics>()->activeControl);
    EXPECT_TRUE(Shown("BikeUI"));
    Run(3);
    PlayerCrosses();
    EXPECT_EQ(Race().myLap, 2) << "within 5 s of the counted pass";
    Run(2.1);
    PlayerCrosses();
    EXPECT_EQ(Race().posCounter, 1);
    EXPECT_TRUE(GameManager::Instance().level_completed);
}

// Level 1 with two riders home: the player is third, which wins level 1: the finish takes the steering
// and the controls away, the win sound plays, the badge of third place comes 4 s later and the level
// complete screen 9.5 s after the finish.
TEST_F(CollisionScriptTest, ThirdPlaceWinsLevelOneWithTheBadgeAtFourSecondsAndTheScreenAtNineAndAHalf) {
    store->SetInt("Level", 1);
    Race(1);
    RiderCrosses(3);
    RiderCrosses(4);
    const double finished = PlayerCrosses();
    EXPECT_EQ(Race().posCounter, 3);
    EXPECT_FALSE(Bike().GetComponent<bike::BikePhysics>()->activeControl);
    EXPECT_TRUE(Shown("RotateCam"));
    EXPECT_FALSE(Shown("BikeUI"));
    EXPECT_TRUE(Playing("WinSound"));
    EXPECT_FALSE(Playing("LoseSound"));
    EXPECT_TRUE(GameManager::Instance().level_completed);
    EXPECT_FALSE(GameManager::Instance().game_over);

    // A rider home after the player counts for nothing.
    RiderCrosses(5);
    EXPECT_EQ(Race().posCounter, 3);

    RunTo(finished + 4 - kJustBefore);
    EXPECT_EQ(Badges(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(Shown("Particles"));
    RunTo(finished + 4 + kJustAfter);
    EXPECT_EQ(Badges(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(Shown("Particles"));
    RunTo(finished + 9.5 - kJustBefore);
    EXPECT_FALSE(Shown("level_complete_screen"));
    EXPECT_EQ(store->GetInt("Coins"), 0);
    RunTo(finished + 9.5 + kJustAfter);
    EXPECT_TRUE(Shown("level_complete_screen"));
    EXPECT_EQ(store->GetInt("Coins"), 150);
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_TRUE(log.Contains("level updated to 2"));
    EXPECT_FALSE(Shown("game_over_screen_1"));
}

// Level 7 asks for first place: one rider home first, and second place loses: the lose sound now,
// the game-over screen 4 s later, no coins.
TEST_F(CollisionScriptTest, SecondPlaceLosesLevelSevenWithTheGameOverScreenFourSecondsLater) {
    store->SetInt("Level", 7);
    Race(7);
    RiderCrosses(6);
    Run(5.1);
    RiderCrosses(6);  // riders ride two laps here too
    EXPECT_EQ(Race().posCounter, 1);
    PlayerCrosses();
    PlayerCrosses();  // within 5 s: the same pass
    Run(5.1);
    const double finished = PlayerCrosses();
    EXPECT_EQ(Race().posCounter, 2);
    EXPECT_TRUE(GameManager::Instance().game_over);
    EXPECT_FALSE(GameManager::Instance().level_completed);
    EXPECT_TRUE(Playing("LoseSound"));
    EXPECT_FALSE(Playing("WinSound"));
    EXPECT_FALSE(Bike().GetComponent<bike::BikePhysics>()->activeControl);
    RunTo(finished + 4 - kJustBefore);
    EXPECT_FALSE(Shown("game_over_screen_1"));
    RunTo(finished + 4 + kJustAfter);
    EXPECT_TRUE(Shown("game_over_screen_1"));
    EXPECT_TRUE(Kinematic(Bike()));
    Run(6);
    EXPECT_FALSE(Shown("level_complete_screen"));
    EXPECT_EQ(Badges(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_EQ(store->GetInt("Level"), 7);
}

// Every bike carries the crash check, the riders' too: a "gameover" obstacle ends the race at once,
// unless the race is already won.
TEST_F(CollisionScriptTest, ABikeHittingADeadlyObstacleEndsTheRaceUnlessItIsWon) {
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "after the win" : "during the race");
        Race(2);
        GameManager::Instance().level_completed = won;
        Object& rider = Rider(5);
        engine->BuildObjects([&] {
            Object& rock = engine->CreateObject("Rock");
            rock.SetTag("gameover");
            rock.AddComponent<BoxCollider>(glm::vec3(4, 4, 4));
            rock.GetTransform().SetPosition(rider.GetTransform().Position() + glm::vec3(0, 0, 3));
        });
        rider.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
        Run(0.5);
        EXPECT_EQ(GameManager::Instance().game_over, !won);
        EXPECT_EQ(Shown("game_over_screen_1"), !won);
        EXPECT_EQ(Kinematic(Bike()), !won);
        EXPECT_EQ(Shown("BikeUI"), won);
        // Once over, the player's finish counts nothing.
        PlayerCrosses();
        EXPECT_EQ(Race().posCounter, 0);
    }
}

}  // namespace
}  // namespace pm::game::testing
