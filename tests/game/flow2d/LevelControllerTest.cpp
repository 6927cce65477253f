/*
 * Plays the level selection scene through taps, the back key and a few direct calls on the
 * controller, and reads the outcome from the store, the lock and highlight objects and the active
 * scene. A test seeds the store before loading, because the scene start reads it, and then runs a
 * frame. The scenes that Play and back lead to count their builds, so a double load shows as a
 * wrong number even when the right scene is active.
 */
#include "game/flow2d/LevelController.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/core/PrefKeys.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using namespace keys::flow2d;

// The flow's level selection as the game builds it, with the scenes it leads to standing in: their
// loads are counted.
struct LevelControllerTest : testing::MenuWorld {
    // Opening the level selection again leaves both counts alone, so they add up over a test: two
    // visits to the bike selection give 2.
    int raceBuilds = 0, bikeSelectionBuilds = 0;

    LevelControllerTest() {
        engine.MutableScenes().SetBuilder("playscreen", [this](Engine& e) {
            e.CreateObject("Race");
            ++raceBuilds;
        });
        engine.MutableScenes().SetBuilder("bikeselection", [this](Engine& e) {
            e.CreateObject("Garage");
            ++bikeSelectionBuilds;
        });
    }
    void Open() {
        Load("levelselection");
        // The controller's start work runs in this frame, not in the load, so locks and highlights
        // can be read only after it.
        Frame();
    }
    LevelController& Controller() { return *engine.Find("LevelController")->GetComponent<LevelController>(); }
    // Levels count from 1 and the array from 0, so level 10 is read at index 9; a level outside 1
    // to kLevels has no entry.
    bool Locked(int level) { return Controller().levelsLock[level - 1]->ActiveSelf(); }
    bool Highlighted(int level) { return Controller().levelsHighliter[level - 1]->ActiveSelf(); }
    void ExpectOnlyHighlighted(int chosen) {
        for (int level = 1; level <= LevelController::kLevels; ++level)
            EXPECT_EQ(Highlighted(level), level == chosen) << "level " << level;
    }
    void Press(int level) { Tap("OnButtonClick " + std::to_string(level)); }
};

TEST_F(LevelControllerTest, TheStoredLevelOpensItsButtonsAndAFirstStartStoresLevelOne) {
    struct Case {
        const char* name;
        int level, chosen;  // stored before the scene opens; 0: absent
        int levelAfter, chosenAfter, open;
    };
    const Case cases[] = {
        {"first start", 0, 0, 1, 1, 1},
        {"four open, the third chosen", 4, 3, 4, 3, 4},
        {"a level chosen by the main flow", 0, 12, 1, 12, 1},
        {"all open", 10, 10, 10, 10, 10},
        {"an edited store past the last level", 14, 2, 14, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting both keys first makes a 0 in the table mean absent, and keeps what the previous
        // case stored out of this one.
        store.Delete(kLevel);
        store.Delete(kLevelConditions);
        if (c.level) store.SetInt(kLevel, c.level);
        if (c.chosen) store.SetInt(kLevelConditions, c.chosen);
        Open();
        EXPECT_EQ(store.GetInt(kLevel), c.levelAfter);
        EXPECT_EQ(store.GetInt(kLevelConditions), c.chosenAfter);
        // A stored 4 leaves levels 1 to 4 without a lock and 5 to 10 with one; a stored 14 stays
        // in the store but opens just the ten there are.
        for (int level = 1; level <= LevelController::kLevels; ++level)
            EXPECT_EQ(Locked(level), level > c.open) << "level " << level;
        ExpectOnlyHighlighted(0);
        // -1 means nothing is chosen in this visit: a stored choice of 3 is neither highlighted
        // nor taken up as playIt.
        EXPECT_EQ(Controller().playIt, -1);
    }
}

TEST_F(LevelControllerTest, AnOpenLevelIsHighlightedAloneAndALockedOneChangesNothing) {
    store.SetInt(kLevel, 4);
    Open();
    Press(3);
    ExpectOnlyHighlighted(3);
    Press(5);
    ExpectOnlyHighlighted(3);
    EXPECT_EQ(Controller().playIt, 3);
    Press(1);
    ExpectOnlyHighlighted(1);
    EXPECT_EQ(Controller().playIt, 1);

    log.Clear();
    Controller().OnButtonClick(0);
    Controller().OnButtonClick(11);
    EXPECT_EQ(Controller().playIt, 1);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "LevelController: OnButtonClick(0) names no level; the buttons are levels 1 to 10",
                                "LevelController: OnButtonClick(11) names no level; the buttons are levels 1 to 10"}));
}

TEST_F(LevelControllerTest, PlayStoresTheChoiceAndLoadsTheRaceOnceBehindTheLoadingScreen) {
    store.SetInt(kLevel, 4);
    store.SetInt(kLevelConditions, 1);
    Open();
    // The stored choice of 1 does not count here: with playIt still -1, Play starts nothing.
    Tap("PlayButton");
    Run(1);
    EXPECT_FALSE(Active("Loading")) << "no level chosen yet";
    EXPECT_TRUE(Active("Depth"));
    EXPECT_EQ(raceBuilds, 0);

    Press(3);
    Tap("PlayButton");
    EXPECT_EQ(store.GetInt(kLevelConditions), 3);
    EXPECT_TRUE(Active("Loading"));
    EXPECT_FALSE(Active("Depth"));
    EXPECT_TRUE(Controller().btnPress);
    // Everything waits for the race now, built in the background over the next frames: another
    // Play, another level, back.
    Frame();
    // Direct calls test the controller's own guard, whatever the screen shows. Level 2 is open
    // when 4 is stored, so only the accepted Play can turn it away.
    Controller().PlayButton();
    Controller().OnButtonClick(2);
    Controller().GotoMenu();
    EXPECT_EQ(Controller().playIt, 3);
    ExpectOnlyHighlighted(3);
    Run(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "playscreen");
    EXPECT_EQ(raceBuilds, 1);
    EXPECT_EQ(bikeSelectionBuilds, 0);
    EXPECT_EQ(store.GetInt(kLevelConditions), 3);
}

TEST_F(LevelControllerTest, BackLeadsToTheBikeSelectionUntilPlayIsAccepted) {
    Open();
    Tap("GotoMenu");
    Frame();
    EXPECT_EQ(engine.ActiveScene().Name(), "bikeselection");
    Open();
    Back();
    EXPECT_EQ(engine.ActiveScene().Name(), "bikeselection");
    EXPECT_EQ(bikeSelectionBuilds, 2);

    // Held down over the frames after Play, the back key leaves nothing: the race replaces the scene.
    Open();
    Press(1);
    Tap("PlayButton");
    ui.Injected().KeyDown(Key::Escape);
    Run(1);
    EXPECT_EQ(bikeSelectionBuilds, 2);
    EXPECT_EQ(engine.ActiveScene().Name(), "playscreen");
}

TEST_F(LevelControllerTest, TheSceneStartWakesTheAudioAtFullTimeAndKeepsLandscape) {
    Load("levelselection");
    // These values are set between the load and the first frame, so finding them replaced proves
    // that the scene start does it.
    AudioSource& music = *Find("BgSound")->GetComponent<AudioSource>();
    music.SetVolume(0.1f);
    listener.SetPaused(true);
    engine.GetTime().SetTimeScale(0.25f);
    app.SetOrientation(ScreenOrientation::Portrait);
    Frame();
    EXPECT_EQ(music.Volume(), 1.0f);
    EXPECT_FALSE(listener.Paused());
    Frame();  // a time scale set in a frame holds from the next one
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(app.Orientation(), ScreenOrientation::Landscape);

    // Without its music the scene starts all the same.
    engine.MutableScenes().Add("bare levels", [](Engine& e) { e.CreateObject("Levels").AddComponent<LevelController>(); });
    log.Clear();
    Load("bare levels");
    Frame();
    EXPECT_EQ(store.GetInt(kLevel), 1);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace pm::game
