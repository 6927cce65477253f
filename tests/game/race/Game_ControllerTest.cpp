// The race set-up: the chosen level's track set, rider group and start point, the chosen bike's paint
// and handling, the laps, and the mends for a store edited to a level or bike the scene does not have.
#include "game/race/Game_Controller.h"

#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/Prefs.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

// These tests load a small race scene through the real engine and check what the controller has
// done to it after one frame. The fixture registers a build callback for the race scene, so each
// load makes a fresh controller, player, track sets and rider groups. A test writes its choices
// into the game manager and the store, loads the scene, steps the clock and runs a frame, then
// reads the results through the controller's static pointer. Those choices must be in place before
// the load. Captured error lines show whether a bad choice was reported as well as mended.
constexpr int kSceneLaps = 5;
// The scene values differ from those expected for any garage bike (turning 1.1, 1.3, 1.4, 1.5;
// speed 180, 200, 220), so a value the controller left alone can be told from one it set. The five
// scene laps likewise differ from the 2 and 3 of the late levels.
constexpr float kSceneMaxTurn = 1.2f;
constexpr float kSceneSpeedLimit = 150;

std::shared_ptr<Material> Named(const std::string& name) { return std::make_shared<Material>(Shader::Standard(), name); }

// A race scene with twelve levels of empty track sets and rider groups, a player with scene values
// for the handling and laps, and a controller wired to them.
struct GameControllerTest : ::testing::Test {
    // Declaration order matters here: the store and Options() both need the folder's path, and the
    // engine is built from the clock. Members are destroyed in reverse, so the engine goes before
    // the things it was given.
    testing::TempDir dir;
    Store store{dir.Path()};
    Application application{Options()};
    StepClock clock;
    Engine engine{clock};
    LogCapture log;
    // Counts runs of Build, which lets a test tell a reload that is only requested from one that
    // has happened.
    int builds = 0;

    Application::Options Options() {
        Application::Options options;
        options.dataFolder = dir.Path();
        options.memoryMB = 4096;
        return options;
    }

    GameControllerTest() {
        BindPrefs(&store);
        engine.Provide<Application>(&application);
        engine.MutableScenes().Add("Menu");
        engine.MutableScenes().Add("GameplayDirt", [this](Engine& e) { Build(e); });
    }
    // The engine shuts down while the store is still bound and the members still exist. The game
    // manager is shared by the whole process, so its mode and bike go back to 1 lest the next test
    // inherit them.
    ~GameControllerTest() override {
        engine.Shutdown();
        BindPrefs(nullptr);
        GameManager::Instance().Mode = 1;
        GameManager::Instance().Bike = 1;
    }

    void Build(Engine& e) {
        ++builds;
        Object& root = e.CreateObject("Race");
        auto& controller = root.AddComponent<Game_Controller>();
        for (size_t i = 0; i < Game_Controller::kLevels; ++i) {
            const std::string n = std::to_string(i + 1);
            controller.lPlay[i] = &e.CreateObject("Level " + n, &root.GetTransform());
            // Track sets and rider groups start switched off, so one found active later must have
            // been switched on by the controller.
            controller.lPlay[i]->SetActive(false);
            controller.AIBikesParent[i] = &e.CreateObject("Riders " + n, &root.GetTransform());
            controller.AIBikesParent[i]->SetActive(false);
            Object& start = e.CreateObject("Start " + n, &root.GetTransform());
            // Each start has its own place and heading, so a wrong pick shows: level 12 has i = 11
            // and starts at x = 110, turned 165 degrees.
            start.GetTransform().SetLocalPosition({10.0f * static_cast<float>(i), 1, -3});
            start.GetTransform().SetLocalEulerAngles({0, 15.0f * static_cast<float>(i), 0});
            controller.levelPositions[i] = &start;
        }
        Object& player = e.CreateObject("Player", &root.GetTransform());
        bike::BikeSettings scene;
        scene.maxTurn = kSceneMaxTurn;
        scene.LimitForwardSpeed = kSceneSpeedLimit;
        player.AddComponent<bike::BikePhysics>(scene);
        player.AddComponent<racepos::RaceLap>().lastLap = kSceneLaps;
        controller.player = &player;
        for (const char* name : {"Tank", "Fender"}) {
            auto& part = e.CreateObject(name, &player.GetTransform()).AddComponent<MeshRenderer>();
            part.SetSharedMaterial(Named("scene paint"));
            controller.bikeObjects.emplace_back(&part);
        }
        auto& rear = e.CreateObject("Rear", &player.GetTransform()).AddComponent<MeshRenderer>();
        // The rear part has three material slots and only the last is paint; the tyre and rim must
        // survive a repaint.
        rear.SetSharedMaterials({Named("tyre"), Named("rim"), Named("scene paint")});
        controller.rear = &rear;
        // Materials are stored from index 0 but named from 1, so bike 3 is painted with
        // bikeMaterials[2].
        for (int b = 1; b <= 4; ++b) controller.bikeMaterials.push_back(Named("bike " + std::to_string(b)));
    }

    // Loads the race for `mode` with both level keys and `bike`, and runs its first frame.
    void Race(int mode, int dirtLevel, int snowLevel, int bike = 1) {
        GameManager::Instance().Mode = mode;
        GameManager::Instance().Bike = bike;
        store.SetInt("levelConditions", dirtLevel);
        store.SetInt("levelConditionsSnow", snowLevel);
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(engine.LoadSceneNow("GameplayDirt"));
        clock.Step();
        engine.Frame();
    }
    // Looked up afresh on each call because every load builds a new controller; a reference kept
    // across Race would belong to the earlier scene.
    Game_Controller& Controller() const { return *Game_Controller::Static; }
    Object& Player() const { return *Controller().player; }
    int Laps() const { return Player().GetComponent<racepos::RaceLap>()->lastLap; }
    bike::BikePhysics& Physics() const { return *Player().GetComponent<bike::BikePhysics>(); }
    std::string Paint(size_t part) const { return Controller().bikeObjects[part]->SharedMaterial()->Name(); }
    std::string RearPaint() const { return Controller().rear->SharedMaterials().at(2)->Name(); }
    // The controller's own lines (the bare player of this scene has its bike and lap report theirs).
    std::vector<std::string> ControllerErrors() const {
        std::vector<std::string> out;
        for (const std::string& line : log.Errors())
            if (line.starts_with("Game_Controller")) out.push_back(line);
        return out;
    }
};

TEST_F(GameControllerTest, SetsUpTheStoredLevelOfTheModeWithItsLaps) {
    struct Case {
        int mode, dirtLevel, snowLevel;
        int raced;  // the level whose objects are switched on
        int laps;
        const char* log;  // the mend's line, or empty
    };
    // Levels 10 and 11 give 2 laps and 12 gives 3, while the others tried keep the scene's 5.
    // Levels 0 and 13 lie just outside the range at either end, and both fall back to level 1.
    const Case cases[] = {
        {1, 10, 4, 10, 2, ""},
        {1, 11, 4, 11, 2, ""},
        {1, 12, 4, 12, 3, ""},
        {1, 4, 12, 4, kSceneLaps, ""},
        {2, 4, 10, 10, 2, ""},  // snow reads its own key, for the level and for the laps
        {2, 12, 7, 7, kSceneLaps, ""},
        {1, 0, 5, 1, kSceneLaps, "Game_Controller: the stored level 0 is not a level of 1..12; racing level 1"},
        {2, 5, 13, 1, kSceneLaps, "Game_Controller: the stored level 13 is not a level of 1..12; racing level 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " dirt " + std::to_string(c.dirtLevel) + " snow " +
                     std::to_string(c.snowLevel));
        // Drops the lines of the previous case, since the check below expects an exact list.
        log.Clear();
        Race(c.mode, c.dirtLevel, c.snowLevel);
        EXPECT_EQ(Laps(), c.laps);
        for (size_t i = 0; i < Game_Controller::kLevels; ++i) {
            const bool raced = static_cast<int>(i) + 1 == c.raced;
            EXPECT_EQ(Controller().lPlay[i]->ActiveSelf(), raced) << "track set " << i + 1;
            EXPECT_EQ(Controller().AIBikesParent[i]->ActiveSelf(), raced) << "rider group " << i + 1;
        }
        const Transform& start = Controller().levelPositions[static_cast<size_t>(c.raced - 1)]->GetTransform();
        // Local positions can be compared directly because the player and the starts are children
        // of the same root.
        EXPECT_EQ(Player().GetTransform().LocalPosition(), start.LocalPosition());
        EXPECT_NEAR(Player().GetTransform().EulerAngles().y, start.LocalEulerAngles().y, 1e-3f);
        // An empty expected text begins with its terminator, so *c.log is false and no controller
        // line may appear; otherwise exactly that one line must.
        EXPECT_EQ(ControllerErrors(), *c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    }
}

TEST_F(GameControllerTest, PaintsTheChosenBikeAndGivesItsHandling) {
    struct Case {
        int bike;
        float maxTurn, speedLimit;
        const char* paint;
        const char* log;
    };
    // Bikes 0 and 5 sit just outside 1..4 and must leave handling and paint as the scene had them.
    const Case cases[] = {
        {1, 1.1f, 180, "bike 1", ""},
        {2, 1.3f, 200, "bike 2", ""},
        {3, 1.4f, 220, "bike 3", ""},  // 3 and 4 share the top speed and differ in turning
        {4, 1.5f, 220, "bike 4", ""},
        {0, kSceneMaxTurn, kSceneSpeedLimit, "scene paint",
         "Game_Controller: Bike 0 is not a garage bike of 1..4; keeping the scene's bike settings"},
        {5, kSceneMaxTurn, kSceneSpeedLimit, "scene paint",
         "Game_Controller: Bike 5 is not a garage bike of 1..4; keeping the scene's bike settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("bike " + std::to_string(c.bike));
        log.Clear();
        Race(1, 3, 3, c.bike);
        EXPECT_FLOAT_EQ(Physics().maxTurn, c.maxTurn);
        EXPECT_FLOAT_EQ(Physics().LimitForwardSpeed, c.speedLimit);
        EXPECT_EQ(Paint(0), c.paint);
        EXPECT_EQ(Paint(1), c.paint);
        EXPECT_EQ(RearPaint(), c.paint);
        EXPECT_EQ(Controller().rear->SharedMaterials().at(0)->Name(), "tyre");
        EXPECT_EQ(Controller().rear->SharedMaterials().at(1)->Name(), "rim");
        EXPECT_EQ(ControllerErrors(), *c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
    }
}

TEST_F(GameControllerTest, KeepsTheScreenAwakeAndChangeLevelReloadsTheRaceOnTheNewLevel) {
    Race(1, 3, 3);
    EXPECT_TRUE(application.NeverSleep());
    EXPECT_TRUE(Controller().racePositionNames.empty());
    Controller().ChangeLevel(12);
    EXPECT_EQ(store.GetInt("levelConditions"), 12);
    // The new level is stored at once, but the reload waits: the count stays at 1 until the next
    // frame raises it to 2.
    EXPECT_EQ(builds, 1);
    clock.Step();
    engine.Frame();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(engine.ActiveScene().Name(), "GameplayDirt");
    // Index 11 is level 12, the one just asked for.
    EXPECT_TRUE(Controller().lPlay[11]->ActiveSelf());
}

}  // namespace
}  // namespace pm::game
