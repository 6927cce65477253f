/*
 * Runs the race controller on a stepped clock from its set-up through the count-down, pause,
 * results, ads and fades to the scene it leaves for. A test calls Start, which stores the
 * preferences and loads the race, then calls the controller's methods directly and reads what is
 * shown, stored, logged or frozen. GameManager and the store outlive a scene load, so within one
 * test their values carry over from one Start to the next, and several tests rely on that or reset
 * them. Timed steps are checked twice, just before they are due and just after.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "game/tracks/PlayscreenTracks.h"
#include "tests/game/flow2d/PlayscreenWorld.h"

namespace pm::game::testing {
namespace {

using PlayTest = PlayscreenWorld;

// The heading in -180..180 degrees.
float Heading(const Transform& t) {
    const float y = t.EulerAngles().y;
    // Angles past a half turn become negative, so 327.6 reads as -32.4, the form the level 10 case
    // uses.
    return y > 180 ? y - 360 : y;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// What a level sets up: its track among the three, the riders' grid and path, laps, the place asked
// for, and the riders' top speeds once they go.
TEST_F(PlayTest, ALevelSetsUpItsTrackGridLapsAndRidersSpeeds) {
    struct Case {
        // firstSpeed is the top speed of rider 0; the riders behind it are derived from it.
        int level, track, laps, firstSpeed;
        const char* goal;
        glm::vec3 start;
        float startHeading;
    };
    const Case cases[] = {
        {1, 1, 1, 240, "3rdText", {127.9f, 28.9f, 790.6f}, 35.25f},
        {3, 3, 1, 255, "2ndText", {116.11f, 34.1f, 2786.6f}, 21.9f},
        {6, 3, 2, 275, "1stText", {116.11f, 34.1f, 2786.6f}, 21.9f},
        {10, 2, 2, 300, "1stText", {172.57f, 33.867f, 1447.89f}, -32.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Start({{"levelConditions", c.level}});
        play& race = Race();
        EXPECT_EQ(race.level, c.level);
        EXPECT_EQ(race.totalLaps, c.laps);
        for (int t = 1; t <= 3; ++t) {
            EXPECT_EQ(Shown("Track " + std::to_string(t)), t == c.track) << t;
            EXPECT_EQ(Named("Path " + std::to_string(t)).ActiveSelf(), t == c.track) << t;
        }
        ExpectNear(Bike().GetTransform().Position(), c.start, "player's start");
        EXPECT_NEAR(Heading(Bike().GetTransform()), c.startHeading, 1e-3);
        const tracks::PlayscreenLayout& layout = tracks::PlayscreenPlacements(c.track);
        // Both triggers stand on the track's one finish line: "Finish" is the player's and "Oppo"
        // the riders'.
        for (const char* gate : {"Finish", "Oppo"}) {
            ExpectNear(Named(gate).GetTransform().LocalPosition(), layout.finish.position, gate);
            EXPECT_NEAR(Heading(Named(gate).GetTransform()), layout.finish.headingDegrees, 1e-3) << gate;
        }
        // Track 1's path is the default and is replaced for tracks 2 and 3, so level 10, on track
        // 2, expects waypointsContainer2 in the riders' drivers.
        const vehicle::WaypointContainer* path = race.waypointsContainer.Get();
        if (c.track == 2) path = race.waypointsContainer2.Get();
        if (c.track == 3) path = race.waypointsContainer3.Get();
        for (int i = 0; i < play::kRiders; ++i) {
            ExpectNear(Rider(i).GetTransform().Position(), layout.riderGrid[static_cast<size_t>(i)].position,
                       "rider " + std::to_string(i));
            EXPECT_EQ(Driver(i).waypointsContainer.Get(), path) << i;
        }
        for (int level = 1; level <= play::kLevels; ++level) {
            EXPECT_EQ(Shown("Hurdles " + std::to_string(level)), level == c.level) << level;
            EXPECT_EQ(Shown("Story " + std::to_string(level)), level == c.level) << level;
        }

        StartRiders();
        // Each place back costs 10: level 1 gives rider 0 a top speed of 240, rider 1 230 and
        // rider 8 160.
        for (int i = 0; i < play::kRiders; ++i)
            EXPECT_EQ(Driver(i).maximumSpeed, static_cast<float>(c.firstSpeed - 10 * i)) << i;
        for (const char* goal : {"3rdText", "2ndText", "1stText"})
            EXPECT_EQ(Shown(goal), std::string(goal) == c.goal) << goal;
    }
}

TEST_F(PlayTest, TheRaceStartsFrozenWithCleanFlagsAndTheCountDownLetsItGo) {
    GameManager& gm = GameManager::Instance();
    // The flags, the ring count, the listener and the orientation are spoiled on purpose; from
    // their fixture defaults, a start that reset nothing could pass.
    gm.level_completed = gm.game_over = gm.pause = true;
    gm.rings_collected = 7;
    listener->SetPaused(true);
    world->GetApplication().SetOrientation(ScreenOrientation::Portrait);
    Start();
    EXPECT_FALSE(gm.level_completed || gm.game_over || gm.pause);
    EXPECT_EQ(gm.rings_collected, 0);
    EXPECT_EQ(gm.totalenemyVehicles, 9);
    EXPECT_FALSE(listener->Paused());
    EXPECT_EQ(world->GetApplication().Orientation(), ScreenOrientation::Landscape);
    EXPECT_FLOAT_EQ(Named("BgSound").GetComponent<AudioSource>()->Volume(), 0.1f);
    EXPECT_FALSE(Shown("Finish"));
    EXPECT_FALSE(Shown("Oppo"));
    // The finish marker stays in sight while its trigger is off.
    EXPECT_EQ(Named("Icon").GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Shown("Icon"));
    EXPECT_FALSE(Shown("BikeUI"));
    EXPECT_FALSE(Shown("MapCam"));
    EXPECT_TRUE(Kinematic(Bike()));
    EXPECT_FALSE(Race().levelStarted);

    const double countedDown = Now();
    Race().CallStartAI();
    // With frames of 1/60 s this stops at 71 frames, 1.183 s, while the riders must still be
    // frozen; the later RunTo goes to 73 frames, 1.217 s, when they must be free.
    RunTo(countedDown + 1.2 - kJustBefore);
    EXPECT_TRUE(Kinematic(Bike())) << "the riders go 1.2 s after the count-down";
    // Rider 0 is the one that carries a vehicle controller, so its release is read there.
    EXPECT_FALSE(Rider(0).GetComponent<vehicle::VehicleController>()->canControl);
    RunTo(countedDown + 1.2 + kJustAfter);
    EXPECT_FALSE(Kinematic(Bike()));
    EXPECT_TRUE(Rider(0).GetComponent<vehicle::VehicleController>()->canControl);
    EXPECT_TRUE(Race().levelStarted);
    EXPECT_TRUE(Shown("BikeUI"));
    EXPECT_TRUE(Shown("MapCam"));
    EXPECT_FALSE(Shown("Count 3"));
    EXPECT_TRUE(Shown("Count 2"));
}

TEST_F(PlayTest, EachRidersTopSpeedFollowsItsPlaceInTheFieldWhicheverRidersTheSceneHas) {
    Start({{"levelConditions", 9}});
    // An emptied slot must not move the riders behind it up a place: rider 5 keeps 300 - 50 = 250
    // and does not inherit rider 4's 260.
    Race().aiBikes[4] = {};
    StartRiders();
    for (int i : {0, 3, 5, 8}) EXPECT_EQ(Driver(i).maximumSpeed, static_cast<float>(300 - 10 * i)) << i;
}

TEST_F(PlayTest, TheRidersFinishCountsFromThirtyFiveSeconds) {
    Start();
    // The riders are not let go in this test, so the 35 s run from the scene start and not from
    // the count-down.
    RunUntilGameTime(35 - kJustBefore);
    EXPECT_FALSE(Shown("Oppo"));
    RunUntilGameTime(35 + kJustAfter);
    EXPECT_TRUE(Shown("Oppo"));
}

TEST_F(PlayTest, TheChosenBikeGetsItsPaintAndPower) {
    struct Case {
        int bike;
        float power;
        bool painted;
    };
    // Bikes 1 to 3 bring their own power, while bike 4 changes the paint and keeps the scene's
    // 140. Bike 0 is outside the range, so it changes neither and logs one line.
    for (const Case& c : {Case{1, 150, true}, Case{2, 160, true}, Case{3, 165, true}, Case{4, kSceneEnginePower, true},
                          Case{0, kSceneEnginePower, false}}) {
        SCOPED_TRACE("bike " + std::to_string(c.bike));
        // The material belongs to the fixture and survives the reload, so without this the
        // previous case's texture would still be on it.
        paint->SetMainTexture(nullptr);
        log.Clear();
        Start({{"currentBike", c.bike}});
        EXPECT_EQ(Bike().GetComponent<bike::BikePhysics>()->enginePower, c.power);
        if (c.painted) {
            // Bikes count from 1 and textures from 0: bike 3 wears paints[2].
            EXPECT_EQ(paint->MainTexture(), paints[static_cast<size_t>(c.bike - 1)]);
            EXPECT_TRUE(log.Errors().empty());
        } else {
            EXPECT_EQ(paint->MainTexture(), nullptr);
            EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                        "play: \"currentBike\" is 0, not a bike of 1 to 4: the bike keeps its paint"});
        }
    }
}

// A stored level this race does not have (the main flow counts to 12; a store may be edited) races
// level 1, with one line naming the value, and every later use of the level is level 1's.
TEST_F(PlayTest, AStoredLevelOutsideOneToTenRacesLevelOne) {
    // The loop completes four races, and with "rateUs" at 0 the third would bring up the prompt
    // that holds back next_level.
    store->SetInt("rateUs", 1);
    for (int stored : {0, 11, 12, -3}) {
        SCOPED_TRACE("levelConditions " + std::to_string(stored));
        log.Clear();
        Start({{"levelConditions", stored}});
        EXPECT_EQ(Race().level, 1);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"play: \"levelConditions\" is " + std::to_string(stored) +
                                                         ", not a level of this race (1 to 10): racing level 1"});
        EXPECT_TRUE(Shown("Track 1"));
        EXPECT_TRUE(Shown("Story 1"));
        EXPECT_TRUE(Shown("Hurdles 1"));
        EXPECT_EQ(Race().totalLaps, 1);
        // The task screen switches off the camera inside the level's obstacle set. Finding it
        // under "Hurdles 1" shows that the corrected level is used here, not the stored 12 or -3.
        Race().ShowTaskScreen();
        EXPECT_FALSE(Named("Hurdles 1").GetTransform().Find("Camera")->GetObject().ActiveSelf());
        Race().levelComplete();
        EXPECT_TRUE(Shown("level_complete_screen"));
        EXPECT_EQ(store->GetInt("Coins"), 150);
        // Replay writes the level actually raced, so the stored 12 becomes 1. The frame after it
        // performs the reload, and next_level then stores 1 + 1 = 2.
        Race().replay_game();
        EXPECT_EQ(store->GetInt("levelConditions"), 1);
        Frame();
        Race().next_level();
        Frame();
        EXPECT_EQ(store->GetInt("levelConditions"), 2);
        // Coins add up in the store across reloads; back at 0, the next pass can expect exactly
        // 150 again.
        store->SetInt("Coins", 0);
    }
}

// Result screens: the coins a win pays, which screen shows, and "Level" raised only when the level won
// is the highest one open.
TEST_F(PlayTest, ALevelCompletePaysItsCoinsAndOpensTheNextLevelOnlyFromTheHighest) {
    struct Case {
        // opened is the stored "Level", the highest level open before the win. With 5 open,
        // winning level 2 leaves it at 5; with 2 open it becomes 3. Level 10 has none after it, so
        // 10 stays.
        int level, opened, coins;
        const char* screen;
        int openedAfter;
    };
    const Case cases[] = {
        {2, 2, 150, "level_complete_screen", 3},  {2, 5, 150, "level_complete_screen", 5},
        {3, 3, 200, "level_complete_screen", 4},  {5, 5, 200, "level_complete_screen", 6},
        {6, 6, 250, "level_complete_screen", 7},  {9, 9, 250, "level_complete_screen", 10},
        {10, 10, 250, "game_complete_screen", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.opened) + " open");
        log.Clear();
        // Starting from 1000 tells adding from overwriting: a win on level 3 must end at 1200, not
        // 200.
        store->SetInt("Coins", 1000);
        store->SetInt("rateUs", 1);
        Start({{"levelConditions", c.level}, {"Level", c.opened}});
        Race().levelComplete();
        EXPECT_EQ(store->GetInt("Coins"), 1000 + c.coins);
        for (const char* screen : {"level_complete_screen", "game_complete_screen"})
            EXPECT_EQ(Shown(screen), std::string(screen) == c.screen) << screen;
        EXPECT_EQ(store->GetInt("Level"), c.openedAfter);
        // A raise logs exactly one line, such as "level updated to 4" after winning level 3 with 3
        // open; a win that raises nothing logs none.
        const std::vector<std::string> raised =
            c.openedAfter != c.opened ? std::vector<std::string>{"level updated to " + std::to_string(c.openedAfter)}
                                      : std::vector<std::string>{};
        std::vector<std::string> updates;
        for (const std::string& line : log.Infos())
            if (line.starts_with("level updated")) updates.push_back(line);
        EXPECT_EQ(updates, raised);
        EXPECT_TRUE(listener->Paused());
        EXPECT_FALSE(Shown("BikeUI"));
    }
}

// With "rateUs" 0 the third completion of a run shows the prompt, which holds back the result
// buttons until "No thanks"; the count then starts again.
TEST_F(PlayTest, EveryThirdCompletionShowsTheRatePromptWhichBlocksTheResultButtons) {
    // The count is kept in GameManager, so it goes on across the scene reloads that Start makes.
    for (int completion = 1; completion <= 2; ++completion) {
        Start();
        Race().levelComplete();
        EXPECT_FALSE(Shown("RateUsScreen")) << completion;
    }
    Start();
    // The uneven x and z show later that NoThanks sets only the height, from -400 to 10, and keeps
    // the 3 and the 5.
    Named("RateUsScreen").GetTransform().SetLocalPosition({3, -400, 5});
    Race().levelComplete();
    EXPECT_TRUE(Shown("RateUsScreen"));
    EXPECT_TRUE(GameManager::Instance().pressed);
    EXPECT_EQ(GameManager::Instance().rateUsCount, 0);

    Race().goto_menu();
    Race().replay_game();
    Race().next_level();
    // This is longer than the one second goto_menu waits before leaving, so a press that was
    // accepted would have changed the scene by now.
    Run(1.5);
    EXPECT_EQ(engine->ActiveScene().Name(), "playscreen");
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_EQ(store->GetInt("levelConditions"), 1);

    Race().NoThanks();
    EXPECT_EQ(Named("RateUsScreen").GetTransform().LocalPosition(), glm::vec3(3, 10, 5));
    EXPECT_FALSE(GameManager::Instance().pressed);
    Race().next_level();
    Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "levelselection");
    EXPECT_EQ(store->GetInt("levelConditions"), 2);

    // Once the player has rated, completions are not counted.
    store->SetInt("rateUs", 1);
    // Three completions are the number that would bring up the prompt if they still counted.
    for (int completion = 1; completion <= 3; ++completion) {
        Start();
        Race().levelComplete();
        EXPECT_FALSE(Shown("RateUsScreen"));
    }
    EXPECT_EQ(GameManager::Instance().rateUsCount, 0);
}

TEST_F(PlayTest, GoingToTheMenuShowsLoadingAndLeavesASecondLaterIgnoringEveryOtherButton) {
    Start();
    GameManager::Instance().pause = true;
    Race().stuck();
    const double pressed = Now();
    Race().goto_menu();
    EXPECT_FALSE(GameManager::Instance().pause);
    EXPECT_TRUE(Race().pressing);
    EXPECT_TRUE(Shown("Loading"));
    // An accepted replay or next_level would load a scene in the next frame, and next_level would
    // also store level 2. The checks just before the second is up rule out both.
    Race().goto_menu();
    Race().replay_game();
    Race().next_level();
    Race().resume_game();
    EXPECT_TRUE(listener->Paused()) << "resume does nothing once the player is leaving";
    RunTo(pressed + 1 - kJustBefore);
    EXPECT_EQ(engine->ActiveScene().Name(), "playscreen");
    EXPECT_EQ(store->GetInt("levelConditions"), 1);
    RunTo(pressed + 1 + kJustAfter);
    EXPECT_EQ(engine->ActiveScene().Name(), "menu");
}

TEST_F(PlayTest, ReplayReloadsTheRaceAndTheGameCompleteScreenLeadsToTheMenu) {
    Start({{"levelConditions", 4}});
    // The race is paused first so that the time scale of 1 after the reload shows that replay does
    // not carry the stop over.
    Race().stuck();
    Race().replay_game();
    Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "playscreen");
    EXPECT_EQ(store->GetInt("levelConditions"), 4);
    EXPECT_EQ(Race().level, 4);
    EXPECT_EQ(engine->GetTime().TimeScale(), 1);
    Race().game_finished();
    Frame();
    EXPECT_EQ(engine->ActiveScene().Name(), "menu");
}

TEST_F(PlayTest, PauseStopsTimeUnlessTheRaceIsOverAndResumeLetsEverythingGoAgain) {
    Start();
    StartRiders();
    Race().PauseAI();
    for (int i = 0; i < play::kRiders; ++i) EXPECT_TRUE(Kinematic(Rider(i))) << i;
    Race().stuck();
    // A time scale set during a frame takes effect from the next one, so the stop can be read only
    // after this.
    Frame();
    EXPECT_EQ(engine->GetTime().TimeScale(), 0);
    EXPECT_TRUE(listener->Paused());

    GameManager::Instance().pause = true;
    Race().resume_game();
    EXPECT_FALSE(GameManager::Instance().pause);
    EXPECT_FALSE(listener->Paused());
    EXPECT_FALSE(Kinematic(Bike()));
    for (int i = 0; i < play::kRiders; ++i) EXPECT_FALSE(Kinematic(Rider(i))) << i;
    Race().HideControlles();
    const double resumed = Now();
    // The pause screen gives way to the controls 0.2 s after resuming: just before that the pause
    // screen is still up and BikeUI is hidden, just after it is the other way round.
    RunTo(resumed + 0.2 - kJustBefore);
    EXPECT_TRUE(Shown("pause_screen"));
    EXPECT_FALSE(Shown("BikeUI"));
    RunTo(resumed + 0.2 + kJustAfter);
    EXPECT_FALSE(Shown("pause_screen"));
    EXPECT_TRUE(Shown("BikeUI"));
    EXPECT_TRUE(Shown("MapCam"));

    // Over: the pause silences the race but time goes on under the game-over screen.
    Race().GameOver();
    EXPECT_TRUE(Shown("game_over_screen_1"));
    EXPECT_TRUE(Kinematic(Bike()));
    Race().stuck();
    // Without this frame the check would read the old scale and pass even if stuck had asked for a
    // stop.
    Frame();
    EXPECT_EQ(engine->GetTime().TimeScale(), 1);
    EXPECT_TRUE(listener->Paused());
}

TEST_F(PlayTest, BeforeAnAdTheControlsHideAndTheSoundPauses) {
    // Both ad calls must behave alike, so each gets a fresh race through the same checks;
    // start_level then brings the sound back.
    for (void (play::*before)() : {&play::plexaAdd, &play::chartAdd}) {
        Start();
        StartRiders();
        (Race().*before)();
        EXPECT_FALSE(Shown("BikeUI"));
        EXPECT_FALSE(Shown("MapCam"));
        EXPECT_TRUE(listener->Paused());
        EXPECT_EQ(engine->GetTime().TimeScale(), 1);
        Race().start_level();
        EXPECT_FALSE(listener->Paused());
    }
}

// The two fades over the full-screen image, step by step: each step comes its wait after the one
// before (to the next frame), and the image ends clear and hidden.
TEST_F(PlayTest, TheFadesClimbToOpaqueHoldAndFallBackToClearAtTheirPace) {
    // Waits and hold are in seconds and steps are changes of alpha. marks tells whether the fade
    // leaves GameManager's FadeProcess set.
    struct Case {
        const char* name;
        void (play::*fade)();
        double riseWait, riseStep, hold, fallWait, fallStep;
        bool marks;
    };
    const Case cases[] = {{"slow", &play::start_fading, 0.07, 0.1, 0.3, 0.15, 0.1, true},
                          {"fast", &play::SpeedFading, 0, 0.2, 0.15, 0.06, 0.2, false}};
    constexpr double kFrame = 1.0 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // The slow fade leaves this flag true, and the fast one, run second, must be seen not to
        // set it.
        GameManager::Instance().FadeProcess = false;
        struct Step {
            double at;
            float alpha;
        };
        std::vector<Step> steps;  // each change of the alpha while the fade shows
        const double began = Now();
        (Race().*c.fade)();
        EXPECT_TRUE(Shown("Fade"));
        float last = 0;
        // Records a step only when the alpha differs from the last one seen; the assignment inside
        // the braces updates last as it stores the new value.
        const auto note = [&] {
            if (FadeAlpha() != last) steps.push_back({Now() - began, last = FadeAlpha()});
        };
        // The fast fade has no wait between rises, so its jump to opaque may happen inside the
        // call itself, before any frame.
        note();
        // The slow fade takes about 10 * 0.07 + 0.3 + 10 * 0.15 = 2.5 s, so 5 s leaves room and
        // still ends the loop if a fade never hides.
        while (Shown("Fade") && Now() < began + 5) {
            Frame();
            // The alpha is put back to 0 as the image hides, and that reset must not be recorded
            // as a fall step.
            if (Shown("Fade")) note();
        }
        ASSERT_FALSE(Shown("Fade")) << "the fade ends";
        const double ended = Now() - began;
        // The slow fade rises in 1 / 0.1 = 10 visible steps. The fast one, with no wait, goes
        // through its rises at once and shows a single change.
        const size_t rises = c.riseWait > 0 ? static_cast<size_t>(std::lround(1 / c.riseStep)) : 1;
        // The first fall is read at index rises below, so there must be at least one step beyond
        // the rises.
        ASSERT_GT(steps.size(), rises);
        for (size_t i = 0; i < rises; ++i) {
            const double since = i == 0 ? 0 : steps[i - 1].at;
            EXPECT_NEAR(steps[i].at - since, c.riseWait, kFrame) << "rise " << i;
            EXPECT_EQ(steps[i].alpha >= 1.0f, i == rises - 1) << "rise " << i;
        }
        // The first fall comes after the hold and one fall wait, 0.45 s for the slow fade and 0.21
        // s for the fast. Two waits are each rounded up to a frame, hence the double tolerance.
        EXPECT_NEAR(steps[rises].at - steps[rises - 1].at, c.hold + c.fallWait, 2 * kFrame);
        for (size_t i = rises; i < steps.size(); ++i) {
            EXPECT_NEAR(steps[i - 1].alpha - steps[i].alpha, c.fallStep, 1e-4) << "fall " << i;
            // The first fall's time includes the hold and is checked above; from the second on,
            // only the fall wait lies between steps.
            if (i > rises) {
                EXPECT_NEAR(steps[i].at - steps[i - 1].at, c.fallWait, kFrame) << "fall " << i;
            }
        }
        // The last step takes the alpha to 0 or below, and the fade ends with it.
        EXPECT_GT(steps.back().alpha, 0.0f);
        // The last alpha seen may be at most one fall step above clear; the 1e-4 absorbs the
        // rounding of repeated float subtraction.
        EXPECT_LE(steps.back().alpha - c.fallStep, 1e-4);
        EXPECT_NEAR(ended - steps.back().at, c.fallWait, kFrame);
        EXPECT_EQ(Named("Fade").GetComponent<ui::Image>()->color, glm::vec4(1, 1, 1, 0));
        // Both counters are back at their ends, 0 to rise from and 1 to fall from, ready for
        // another fade in the same race.
        EXPECT_EQ(Race().tranparancy, 0.0f);
        EXPECT_EQ(Race().tranparancy1, 1.0f);
        EXPECT_EQ(GameManager::Instance().FadeProcess, c.marks);
    }
}

}  // namespace
}  // namespace pm::game::testing
