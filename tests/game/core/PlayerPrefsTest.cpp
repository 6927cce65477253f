// The game's persisted keys and shared state: every _PlayerPrefs operation on its key, a fresh
// install reading 0 everywhere, flows sharing keys, saturating coin sums, the one GameManager, and
// race scenes that start clean.
#include <limits>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScene.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"
#include "game/core/ResetVariables.h"
#include "game/core/_PlayerPrefs.h"
#include "tests/support/TempDir.h"

namespace pm::game {
namespace {

// The store is declared after the folder, so it is destroyed first and its files still have a
// place while it closes.
struct PlayerPrefs : ::testing::Test {
    testing::TempDir dir;
    Store store{dir.Path()};
    PlayerPrefs() { BindPrefs(&store); }
    // The prefs hold a bare pointer to the store, so it is cleared here, before the members go.
    ~PlayerPrefs() override { BindPrefs(nullptr); }
};

TEST_F(PlayerPrefs, EveryOperationReadsAndWritesItsOwnKey) {
    struct Case {
        const char* key;
        int (*get)();
        void (*set)(int);
    };
    const Case cases[] = {
        {"levels", _PlayerPrefs::GetLevelNumber, _PlayerPrefs::SetLevelNumber},
        {"levelConditions", _PlayerPrefs::GetCurrentLevelNumber, _PlayerPrefs::SetCurrentLevelNumber},
        {"levelsSnow", _PlayerPrefs::GetLevelNumberSnow, _PlayerPrefs::SetLevelNumberSnow},
        {"levelConditionsSnow", _PlayerPrefs::GetCurrentLevelNumberSnow, _PlayerPrefs::SetCurrentLevelNumberSnow},
        {"Coins", _PlayerPrefs::GetCoins, _PlayerPrefs::SetCoins},
        {"lock1", _PlayerPrefs::GetCar1, _PlayerPrefs::SetCar1},
        {"lock2", _PlayerPrefs::GetCar2, _PlayerPrefs::SetCar2},
        {"lock3", _PlayerPrefs::GetCar3, _PlayerPrefs::SetCar3},
        {"lock4", _PlayerPrefs::GetCar4, _PlayerPrefs::SetCar4},
        {"Vibration", _PlayerPrefs::GetVibration, _PlayerPrefs::SetVibration},
        {"Sound", _PlayerPrefs::GetSound, _PlayerPrefs::SetSound},
        {"Music", _PlayerPrefs::GetMusic, _PlayerPrefs::SetMusic},
        {"Rate", _PlayerPrefs::GetRateUs, _PlayerPrefs::SetRateUs},
        {"Tutorial", _PlayerPrefs::GetTutorial, _PlayerPrefs::SetTutorial},
        {"QualityOnce", _PlayerPrefs::GetQualityOnce, _PlayerPrefs::SetQualityOnce},
        {"Quality", _PlayerPrefs::GetQuality, _PlayerPrefs::SetQuality},
    };
    // Each key gets its own number, 101 for "levels" up to 116 for "Quality". A setter that wrote
    // to a wrong key would leave its own key without the expected number, and a getter sharing an
    // earlier key would not read 0 at first.
    int value = 100;
    for (const Case& c : cases) {
        EXPECT_EQ(c.get(), 0) << c.key << ": a fresh install reads 0";
        c.set(++value);
        EXPECT_EQ(store.GetInt(c.key), value) << c.key;
        EXPECT_EQ(c.get(), value) << c.key;
    }
    // Only the setter is exercised for this key, so the result is read straight from the store.
    _PlayerPrefs::SetPolicy(1);
    EXPECT_EQ(store.GetInt("Policy"), 1);
}

TEST_F(PlayerPrefs, AKeyHoldingAnotherTypeReadsAsZero) {
    // The string is written past the prefs, directly to the store, to give an int key a value of
    // the wrong type. The getter must answer 0 instead of failing.
    store.SetString("Coins", "lots");
    EXPECT_EQ(_PlayerPrefs::GetCoins(), 0);
}

TEST_F(PlayerPrefs, CoinSumsSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int start;
        int64_t add;
        int expected;
    };
    // The amount is 64 bits wide while the balance is 32. kMax - 100 plus 200 would pass the top
    // by 100 and stays at kMax; kMin + 5 minus 10 would pass the bottom by 5 and stays at kMin.
    const Case cases[] = {
        {500, -500, 0}, {kMax - 100, 200, kMax}, {kMax, kMax, kMax}, {kMin + 5, -10, kMin}, {200, 200, 400},
    };
    for (const Case& c : cases) {
        _PlayerPrefs::SetCoins(c.start);
        _PlayerPrefs::AddCoins(c.add);
        EXPECT_EQ(_PlayerPrefs::GetCoins(), c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(PlayerPrefs, FlowsShareTheKeysTheyHaveInCommon) {
    _PlayerPrefs::SetCurrentLevelNumber(7);
    _PlayerPrefs::SetCoins(350);
    EXPECT_EQ(store.GetInt(keys::flow2d::kLevelConditions), 7) << "the 2D flow's chosen level is the dirt one";
    EXPECT_EQ(store.GetInt(keys::flow2d::kCoins), 350);
    // Written under one flow's key name and read through the other's getter: both names must stand
    // for the same stored key, or progress would not carry over.
    store.SetInt(keys::garage_flow::kLevels, 4);  // the garage flow's highest win...
    EXPECT_EQ(_PlayerPrefs::GetLevelNumber(), 4) << "...is the current flow's open-level count";
    // Keys are case-sensitive, so this write must leave the 350 set above untouched.
    store.SetInt(keys::garage_flow::kCoins, 99);
    EXPECT_EQ(_PlayerPrefs::GetCoins(), 350) << "\"coins\" is a balance apart from \"Coins\"";
}

TEST(PlayerPrefsStore, ValuesSurviveAReopenOfTheStore) {
    // The folder is declared outside the inner block because it has to outlive both stores.
    testing::TempDir dir;
    {
        Store store(dir.Path());
        BindPrefs(&store);
        _PlayerPrefs::SetCar3(1);
        _PlayerPrefs::SetCoins(1500);
        // The values are committed before the block ends and closes the store, so what follows
        // reads from disk and not from memory.
        store.CommitFrame();
    }
    Store reopened(dir.Path());
    // The first store is gone by now, so the prefs must point at the new one before a getter runs.
    BindPrefs(&reopened);
    EXPECT_EQ(_PlayerPrefs::GetCar3(), 1);
    EXPECT_EQ(_PlayerPrefs::GetCoins(), 1500);
    BindPrefs(nullptr);
}

// This reads the one object the whole process shares, so any test that changes it has to put the
// initial values back.
TEST(SharedState, GameManagerIsOneInstanceWithItsInitialValues) {
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(&gm, &GameManager::Instance());
    EXPECT_FALSE(gm.gameover);
    EXPECT_FALSE(gm.win);
    EXPECT_EQ(gm.timeCounter, 60.0f);
    EXPECT_EQ(gm.CountForRateUs, 0);
    EXPECT_TRUE(gm.isVibrate && gm.isSound && gm.isMusic);
    EXPECT_EQ(gm.Mode, 1);
    EXPECT_EQ(gm.Bike, 1);
    EXPECT_EQ(gm.activeScene, 0);
    EXPECT_FALSE(gm.isFromMenu || gm.bikesUnlock || gm.pressed || gm.pause || gm.game_over || gm.level_completed);
    EXPECT_EQ(gm.rateUsCount, 0);
}

// Scenes are built by the table's functions on each load. The engine is declared last because it
// takes the clock, and the menu's function counts in menuLoads through this.
struct RaceScenes : ::testing::Test {
    StepClock clock;
    int menuLoads = 0;
    Engine engine{clock, SceneTable()
                             .Add("0_MainMenu", [this](Engine&) { ++menuLoads; })
                             .Add("GameplayDirt",
                                  [](Engine& e) { e.CreateObject("ResetVariables").AddComponent<ResetVariables>(); })
                             .Add("Loading",
                                  [](Engine& e) { e.CreateObject("LoadingScene").AddComponent<LoadingScene>(); })};
    // The clock moves before each frame, so every frame sees one step of time pass.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
};

TEST_F(RaceScenes, AReloadedRaceStartsNeitherLostNorWon) {
    ASSERT_TRUE(engine.LoadSceneNow("GameplayDirt"));
    GameManager::Instance().gameover = true;
    GameManager::Instance().win = true;
    // Loading by the active scene's own index is a restart. The load waits for the next frame,
    // where the rebuilt scene's ResetVariables clears both flags set above.
    engine.LoadScene(engine.ActiveScene().BuildIndex());
    Frames(1);
    EXPECT_FALSE(GameManager::Instance().gameover);
    EXPECT_FALSE(GameManager::Instance().win);
}

TEST_F(RaceScenes, TheLoadingSceneOpensTheMainMenuAfterTwoSecondsOfGameTime) {
    ASSERT_TRUE(engine.LoadSceneNow("Loading"));
    // After 120 frames the switch must not have happened, and after 122 it must, which leaves one
    // frame of slack around the two seconds.
    Frames(120);
    EXPECT_EQ(engine.ActiveScene().Name(), "Loading");
    Frames(2);
    EXPECT_EQ(engine.ActiveScene().Name(), "0_MainMenu");
    // A count of one shows that the loading scene asks for the menu once and does not load it
    // again on the second frame.
    EXPECT_EQ(menuLoads, 1);
}

}  // namespace
}  // namespace pm::game
