/*
 * Drives the level grid through taps, swipes and the back key, and checks what it shows, stores,
 * reports and loads. The small helpers look up a tile's outline, its lock and the paged view in
 * the current scene. Each test writes the open and chosen levels to the store before loading the
 * scene, since the grid takes its opening page, locks and highlight from them. The mode held by
 * GameManager decides which pair of keys counts.
 */
#include "game/menus/LevelSelection.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/PagedScrollView.h"
#include "game/core/PrefKeys.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using LevelSelectionTest = testing::MenuWorld;

// Gives the name of the animation state, "Filling" for the highlighted tile and "Idle" for the
// rest. Nothing on the way is checked for null, so the level scene must be loaded and the tile
// must exist.
std::string OutlineState(testing::MenuWorld& w, int level) {
    Object* tile = w.engine.Find("BtnLevel " + std::to_string(level));
    return tile->GetTransform().Find("Outline")->GetObject().GetComponent<anim::Animator>()->CurrentState();
}
bool Locked(testing::MenuWorld& w, int level) {
    return w.engine.Find("BtnLevel " + std::to_string(level))->GetTransform().Find("Lock")->GetObject().ActiveSelf();
}
// Looked up afresh on each call, so a reference never has to be kept across a Load.
const ui::PagedScrollView& View(testing::MenuWorld& w) {
    return *w.engine.Find("LevelPages")->GetComponent<ui::PagedScrollView>();
}

TEST_F(LevelSelectionTest, TheGridOpensOnThePageOfTheChosenLevelWithItHighlighted) {
    struct Case {
        int mode;
        int open;     // 0: a fresh install
        int chosen;   // 0: a fresh install
        int page;
        int highlighted;
    };
    // A page holds three levels, so the page is (highlighted - 1) / 3 in whole numbers: level 3
    // gives 0, level 4 gives 1, level 10 gives 3. In {1, 12, 7, 2, 7} the chosen level differs
    // from the last open one, which shows that the page follows the choice.
    const Case cases[] = {
        {1, 0, 0, 0, 1}, {1, 3, 3, 0, 3}, {1, 4, 4, 1, 4}, {1, 12, 7, 2, 7},
        {1, 12, 10, 3, 10}, {1, 12, 12, 3, 12}, {2, 0, 0, 0, 1}, {2, 9, 8, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " chosen " + std::to_string(c.chosen));
        // The store lives on through the cases, so without this a fresh install would find the
        // levels of the case before.
        for (const char* key : {keys::kLevels, keys::kLevelConditions, keys::kLevelsSnow, keys::kLevelConditionsSnow})
            store.Delete(key);
        const bool dirt = c.mode == 1;
        if (c.open) store.SetInt(dirt ? keys::kLevels : keys::kLevelsSnow, c.open);
        if (c.chosen) store.SetInt(dirt ? keys::kLevelConditions : keys::kLevelConditionsSnow, c.chosen);
        GameManager::Instance().Mode = c.mode;
        Load("2_LevelSelection");
        Frame();
        EXPECT_EQ(GameManager::Instance().activeScene, 3);
        // The keys of both modes are checked, so the seeding may not stop at the mode being
        // played.
        for (const char* key : {keys::kLevels, keys::kLevelConditions, keys::kLevelsSnow, keys::kLevelConditionsSnow})
            EXPECT_GE(store.GetInt(key), 1) << key << " is seeded";
        EXPECT_TRUE(Active(dirt ? "LevelsDirt" : "LevelsSnow"));
        EXPECT_FALSE(Active(dirt ? "LevelsSnow" : "LevelsDirt"));
        EXPECT_EQ(View(*this).CurrentPage(), c.page);
        EXPECT_FLOAT_EQ(View(*this).Position(), static_cast<float>(c.page)) << "shown there at once";
        // On a fresh install level 1 is open, so 0 counts as 1 here.
        const int open = std::max(c.open, 1);
        for (int level = 1; level <= 12; ++level) {
            EXPECT_EQ(Locked(*this, level), level > open) << "level " << level;
            EXPECT_EQ(OutlineState(*this, level), level == c.highlighted ? "Filling" : "Idle") << "level " << level;
        }
    }
}

TEST_F(LevelSelectionTest, ALockedLevelIsHighlightedButNeitherStoredNorLoaded) {
    store.SetInt(keys::kLevels, 3);
    store.SetInt(keys::kLevelConditions, 2);
    Load("2_LevelSelection");
    Frame();
    const size_t events = Design().size();
    // Level 4, the first locked one, is on the second page: the player swipes there.
    ui.Injected().PointerDown({1500, 560}, ui::UiSystem::kInjectedPointer);
    Frame();
    // Together with the press at 1500 this drags 700 units to the left, with a frame after each
    // move so that the view sees a gradual swipe.
    for (float x : {1400.0f, 1200.0f, 1000.0f, 800.0f}) {
        ui.Injected().PointerMove({x, 560}, ui::UiSystem::kInjectedPointer);
        Frame();
    }
    ui.Injected().PointerUp({800, 560}, ui::UiSystem::kInjectedPointer);
    Run(0.5);
    ASSERT_EQ(View(*this).CurrentPage(), 1);
    // The page must have come to rest before the tap, or the tile might not be where the tap
    // lands.
    ASSERT_FLOAT_EQ(View(*this).Position(), 1.0f);
    Tap("BtnLevel 4");
    EXPECT_EQ(OutlineState(*this, 4), "Filling");
    EXPECT_EQ(OutlineState(*this, 2), "Idle");
    // Longer than the 5 seconds after which an open level is reported, so a late start would show
    // up here too.
    Run(6);
    EXPECT_EQ(store.GetInt(keys::kLevelConditions), 2);
    EXPECT_FALSE(Active("Loading"));
    EXPECT_FALSE(Active("LoadingAd"));
    EXPECT_EQ(Design().size(), events);
    EXPECT_EQ(engine.ActiveScene().Name(), "2_LevelSelection");
    // Still choosing: back works.
    Tap("BtnBack");
    Run(1.5);
    EXPECT_EQ(engine.ActiveScene().Name(), "1_ModeSelection");
}

TEST_F(LevelSelectionTest, AnOpenLevelIsStoredThenTheRaceOfTheModeIsLoaded) {
    struct Case {
        int mode;
        const char* chosenKey;
        const char* event;
        const char* race;
    };
    const Case cases[] = {{1, keys::kLevelConditions, "LevelsSelection:DirtModeLevelsClicked:1", "GameplayDirt"},
                          {2, keys::kLevelConditionsSnow, "LevelsSelection:SnowModeLevelsClicked:1", "GameplaySnow"}};
    for (const Case& c : cases) {
        // Three open levels make level 2 a valid choice that is not the last one.
        store.SetInt(c.mode == 1 ? keys::kLevels : keys::kLevelsSnow, 3);
        GameManager::Instance().Mode = c.mode;
        Load("2_LevelSelection");
        Frame();
        log.Clear();
        const size_t events = Design().size();
        Tap("BtnLevel 2");
        Frame();
        EXPECT_EQ(store.GetInt(c.chosenKey), 2);
        EXPECT_TRUE(Active("LoadingAd"));
        // Back is ignored once a level has been started, and so is another level.
        Back();
        Tap("LoadingAd");
        // Waits of 4.9 and then 0.2 seconds enclose the 5 second mark: the choice is stored at
        // once, but its event must not be sent before then.
        Run(4.9);
        EXPECT_EQ(store.GetInt(c.chosenKey), 2);
        EXPECT_EQ(Design().size(), events);
        Run(0.2);
        // The race, once it opens, reports its own start after the level's event.
        ASSERT_GE(Design().size(), events + 1);
        // Read by index and not from the end, since the race may already have added events of its
        // own.
        EXPECT_EQ(Design()[events], c.event);
        Run(0.5);
        EXPECT_EQ(engine.ActiveScene().Name(), c.race);
    }
}

}  // namespace
}  // namespace pm::game
