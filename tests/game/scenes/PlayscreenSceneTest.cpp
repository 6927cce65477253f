// "playscreen" as it loads for each of its tracks: the level's track in full and the other two
// waiting, the riders on their grid under a parent at their parking height, the finish across the
// road, the level's obstacles beside it, the map in its corner and the screens where the controller
// finds them; then the count-down that releases the race.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/flow2d/CollisionScript.h"
#include "game/flow2d/play.h"
#include "game/scenes/PlayscreenParts.h"
#include "game/scenes/RaceTrackLayers.h"
#include "game/tracks/PlayscreenTracks.h"
#include "packages/bike/BikePhysics.h"
#include "packages/bike/BikeSettings.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

struct PlayscreenSceneTest : testing::MenuWorld {
    play& Race(int stored, int bike = 1) {
        store.SetInt("levelConditions", stored);
        store.SetInt("currentBike", bike);
        Load("playscreen");
        Frame();
        return *play::playScript;
    }
    static Object* Child(const Ref<Object>& parent, const std::string& name) {
        Transform* t = parent ? parent->GetTransform().Find(name) : nullptr;
        return t ? &t->GetObject() : nullptr;
    }
};

// The centre line's point nearest `p`, seen from above.
tracks::CentreSample Nearest(const tracks::Track& track, glm::vec3 p) {
    tracks::CentreSample best = track.centreLine.front();
    float bestDistance = 1e9f;
    for (const tracks::CentreSample& s : track.centreLine) {
        const float d = glm::length(glm::vec2(s.position.x - p.x, s.position.z - p.z));
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

struct LevelCase {
    int stored;  // "levelConditions"
    int level;   // the level raced
    int track;
};

TEST_F(PlayscreenSceneTest, TheLevelsTrackRidersFinishAndObstaclesAreBuiltOnItsRoad) {
    // The riders' bikes lean deeper, so take the bends faster, from level to level.
    std::map<int, float> riderTurn;
    for (const LevelCase c : {LevelCase{1, 1, 1}, LevelCase{5, 5, 2}, LevelCase{6, 6, 3}, LevelCase{12, 1, 1}}) {
        SCOPED_TRACE(c.stored);
        play& p = Race(c.stored);
        ASSERT_EQ(p.level, c.level);
        const tracks::Track track = tracks::PlayscreenTrack(c.track);
        const tracks::PlayscreenLayout& layout = tracks::PlayscreenPlacements(c.track);

        // Only the level's track is shown and built; each has its map camera.
        const std::array<Ref<Object>, 3> sets{p.track1, p.track2, p.track3};
        for (int n = 1; n <= 3; ++n) {
            const Ref<Object>& set = sets[static_cast<size_t>(n - 1)];
            ASSERT_TRUE(set);
            EXPECT_EQ(set->ActiveSelf(), n == c.track) << n;
            EXPECT_NE(Child(set, "MapCam"), nullptr) << n;
            EXPECT_EQ(Child(set, "Road") != nullptr, n == c.track) << n;
        }
        const std::array<Ref<vehicle::WaypointContainer>, 3> paths{p.waypointsContainer, p.waypointsContainer2,
                                                                   p.waypointsContainer3};
        ASSERT_TRUE(paths[static_cast<size_t>(c.track - 1)]);

        // Nine riders on their grid, driving the level's path, their parent at the height at which
        // a parked rider stands on the road at the start.
        const float parent = layout.riderGrid[0].position.y - CollisionScript::kParkedHeight;
        for (int i = 0; i < play::kRiders; ++i) {
            const Ref<Object>& rider = p.aiBikes[static_cast<size_t>(i)];
            ASSERT_TRUE(rider) << i;
            EXPECT_NEAR(rider->GetTransform().Parent()->Position().y, parent, 1e-3f);
            EXPECT_LT(glm::distance(rider->GetTransform().Position(), layout.riderGrid[static_cast<size_t>(i)].position), 0.5f) << i;
            auto* driver = rider->GetComponent<vehicle::ComputerDriver>();
            ASSERT_NE(driver, nullptr);
            EXPECT_EQ(driver->waypointsContainer.Get(), paths[static_cast<size_t>(c.track - 1)].Get());
            const auto* controller = rider->GetComponent<vehicle::VehicleController>();
            ASSERT_NE(controller, nullptr);
            riderTurn[c.level] = controller->Bike().Settings().maxTurn;
            EXPECT_NE(rider->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NE(rider->GetComponent<CollisionScript>(), nullptr);
        }

        // The player's bike, frozen at its start, with its finish camera and celebration waiting.
        ASSERT_TRUE(p.myBike);
        EXPECT_LT(glm::distance(p.myBike->GetTransform().Position(), layout.playerStart.position), 0.5f);
        EXPECT_TRUE(p.myBike->GetComponent<Rigidbody>()->IsKinematic());
        EXPECT_NE(p.myBike->GetComponent<bike::BikePhysics>(), nullptr);
        EXPECT_NE(p.myBike->GetComponent<PositionChecker>(), nullptr);
        for (const char* name : {"RotateCam", "Particles"}) {
            Object* child = Child(p.myBike, name);
            ASSERT_NE(child, nullptr) << name;
            EXPECT_FALSE(child->ActiveSelf()) << name;
        }

        // Both finishes lie across the road at the finish, wider than the road; the arch stays.
        const float road = Nearest(track, layout.finish.position).width;
        for (const auto& [finish, tag] : {std::pair{p.finishPoint, "Finish"}, std::pair{p.finishOppo, "Oppo"}}) {
            ASSERT_TRUE(finish);
            EXPECT_EQ(finish->Tag(), tag);
            EXPECT_FALSE(finish->ActiveSelf());
            auto* box = finish->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsTrigger());
            EXPECT_GT(box->Size().x, road);
            EXPECT_LT(glm::distance(finish->GetTransform().Position(), layout.finish.position), 1e-3f);
        }
        EXPECT_NE(Find("Icon"), nullptr);

        // The level's obstacles are deadly and stand clear of the road, with room to pass them.
        for (int level = 1; level <= play::kLevels; ++level) {
            const Ref<Object>& hurdles = p.levels_hurdles[static_cast<size_t>(level - 1)];
            ASSERT_TRUE(hurdles);
            EXPECT_EQ(hurdles->ActiveSelf(), level == c.level) << level;
            EXPECT_NE(Child(hurdles, "Camera"), nullptr) << level;
        }
        const Transform& set = p.levels_hurdles[static_cast<size_t>(c.level - 1)]->GetTransform();
        int deadly = 0;
        for (size_t i = 0; i < set.ChildCount(); ++i) {
            const Object& o = set.Child(i).GetObject();
            if (o.Tag() != "gameover") continue;
            ++deadly;
            const glm::vec3 at = o.GetTransform().Position();
            const tracks::CentreSample s = Nearest(track, at);
            const float off = glm::length(glm::vec2(at.x - s.position.x, at.z - s.position.z));
            EXPECT_GT(off, s.width / 2 + 1.5f) << o.Name();
        }
        EXPECT_GE(deadly, 3);

        // The story of the level shows, the others wait.
        for (int level = 1; level <= play::kLevels; ++level)
            EXPECT_EQ(p.storyTexts[static_cast<size_t>(level - 1)]->ActiveSelf(), level == c.level) << level;
    }
    EXPECT_LT(riderTurn[1], riderTurn[5]);
    EXPECT_LT(riderTurn[5], riderTurn[6]);
    EXPECT_LT(riderTurn[6], bike::BikeSettings{}.maxTurn);
}

TEST_F(PlayscreenSceneTest, TheScreensLieUnderTheTwoDCameraAndTheMapInACorner) {
    play& p = Race(2, 3);
    Object* holder = Find(play::kScreensHolder);
    ASSERT_NE(holder, nullptr);
    for (const char* name : {"pause_button", "pause_screen", "Loading", "game_over_screen_1", "level_complete_screen",
                             "game_complete_screen", "RateUsScreen", "321", "Positions"})
        EXPECT_NE(holder->GetTransform().Find(name), nullptr) << name;
    const Transform& pause = *holder->GetTransform().Find("pause_button");
    for (const char* goal : {"3rdText", "2ndText", "1stText"}) EXPECT_NE(pause.Find(goal), nullptr) << goal;
    const Transform& countDown = *holder->GetTransform().Find("321");
    ASSERT_GT(countDown.ChildCount(), 3u);
    EXPECT_EQ(countDown.Child(3).GetObject().Name(), "Go");
    EXPECT_EQ(holder->GetTransform().Find("Positions")->ChildCount(), 3u);
    for (const char* name : {"BgSound", "LoseSound", "WinSound"}) EXPECT_NE(Find(name), nullptr) << name;

    // The bike wears the chosen garage bike's paint.
    ASSERT_EQ(p.bikeTextures.size(), 4u);
    ASSERT_FALSE(p.bikeMats.empty());
    EXPECT_EQ(p.bikeMats[0]->MainTexture(), p.bikeTextures[2]);

    // The map: the level's track seen from straight above into the top-right corner, drawing only
    // what the race's cameras leave out.
    auto* map = Child(p.track2, "MapCam")->GetComponent<Camera>();
    EXPECT_TRUE(map->orthographic);
    EXPECT_GT(map->rect.x, 0.5f);
    EXPECT_GT(map->rect.y, 0.5f);
    EXPECT_LE(map->rect.x + map->rect.z, 1.0f);
    EXPECT_LE(map->rect.y + map->rect.w, 1.0f);
    EXPECT_EQ(map->cullingMask, 1 << kMapMarkerLayer);
    EXPECT_EQ(Camera::Main(engine)->cullingMask & (1 << kMapMarkerLayer), 0);
}

// The story and the game-over screen say what the level asks: a win where only first place counts.
TEST_F(PlayscreenSceneTest, TheStoryAndTheGameOverScreenSayTheLevelsGoal) {
    struct Goal {
        int level;
        const char* story;
        const char* gameOver;
    };
    for (const Goal& g : {Goal{1, "Finish 3rd or better", "Not this time. Finish 3rd or better and keep clear"},
                          Goal{3, "Finish 2nd or better", "Not this time. Finish 2nd or better and keep clear"},
                          Goal{6, "Win the race", "Not this time. Win the race and keep clear"}}) {
        SCOPED_TRACE(g.level);
        play& p = Race(g.level);
        const Transform* goal = p.storyTexts[static_cast<size_t>(g.level - 1)]->GetTransform().Find("Goal");
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->GetObject().GetComponent<ui::Text>()->text, g.story);
        bool said = false;
        for (const ui::Text* text : Find(play::kScreensHolder)->GetTransform().Find("game_over_screen_1")->GetObject().GetComponentsInChildren<ui::Text>(true))
            said = said || text->text.starts_with(g.gameOver);
        EXPECT_TRUE(said) << g.gameOver;
    }
}

TEST_F(PlayscreenSceneTest, GoRunsTheCountDownThatReleasesTheRace) {
    play& p = Race(1);
    EXPECT_FALSE(p.bikeUI->ActiveSelf());
    Tap("ShowTaskScreen");
    EXPECT_FALSE(p.storyTexts[0]->ActiveSelf());
    EXPECT_FALSE(Child(p.levels_hurdles[0], "Camera")->ActiveSelf());
    ASSERT_TRUE(Active("321"));
    Run(4.0);
    EXPECT_FALSE(p.levelStarted);
    Run(0.4);
    EXPECT_TRUE(p.levelStarted);
    EXPECT_TRUE(p.bikeUI->ActiveSelf());
    EXPECT_FALSE(Active("Go"));
    // The player's finish comes on while the player is far from the line.
    EXPECT_FALSE(p.finishPoint->ActiveSelf());
    Run(21);
    EXPECT_TRUE(p.finishPoint->ActiveSelf());
}

// The rate prompt comes over the level-complete screen; its button clears it, so that the result
// buttons under it can be pressed again.
TEST_F(PlayscreenSceneTest, TheRatePromptsButtonClearsItFromTheResultButtons) {
    play& p = Race(1);
    GameManager& gm = GameManager::Instance();
    gm.rateUsCount = 2;
    gm.pressed = false;
    p.levelComplete();
    Frame();
    ASSERT_TRUE(Active("RateUsScreen"));
    ASSERT_TRUE(Active("level_complete_screen"));
    EXPECT_NE(ui.CoveringElement(*Find("next_level")), nullptr);
    Run(0.5);  // the prompt slides in
    Tap("NoThanks");
    EXPECT_FALSE(Active("RateUsScreen"));
    EXPECT_FALSE(gm.pressed);
    Tap("next_level");
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "levelselection");
}

}  // namespace
}  // namespace pm::game
