/*
 * Drives the mode selection scene with injected taps and the back key, frame by frame, and checks
 * what shows at each moment until the next scene loads. A choice fills an outline, stores the mode
 * and shows a panel after 1.2 s, then sends its event and changes scene about 5 s later. The first
 * two tests run their cases in one world, so each case sets the game state it depends on.
 */
#include "game/menus/ModeSelection.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using ModeSelectionTest = testing::MenuWorld;

// Needs the mode selection scene to be loaded, since the card and its outline are used without a
// null check.
std::string OutlineState(testing::MenuWorld& w, int mode) {
    Object* card = w.engine.Find("BtnMode " + std::to_string(mode));
    return card->GetTransform().Find("Outline")->GetObject().GetComponent<anim::Animator>()->CurrentState();
}
float OutlineFill(testing::MenuWorld& w, int mode) {
    Object* card = w.engine.Find("BtnMode " + std::to_string(mode));
    return card->GetTransform().Find("Outline")->GetObject().GetComponent<ui::Image>()->fillAmount;
}

TEST_F(ModeSelectionTest, AChosenModeFillsItsOutlineThenShowsAPanelAndLoadsTheLevelSelection) {
    struct Case {
        int mode;
        NetworkReachability network;
        const char* panel;
        const char* event;
    };
    // The last two rows differ only in the network, which decides the panel.
    const Case cases[] = {
        {1, NetworkReachability::LocalArea, "LoadingAd", "ModeSelection:DirtModeSelected:1"},
        {2, NetworkReachability::Carrier, "LoadingAd", "ModeSelection:SnowModeSelected:1"},
        {2, NetworkReachability::None, "Loading", "ModeSelection:SnowModeSelected:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        app.SetInternetReachability(c.network);
        // Starts from the other mode (3 - 1 = 2, 3 - 2 = 1), so the checks below can tell when the
        // choice is stored.
        GameManager::Instance().Mode = 3 - c.mode;
        Load("1_ModeSelection");
        Frame();
        EXPECT_EQ(GameManager::Instance().activeScene, 2);
        Tap("BtnMode " + std::to_string(c.mode));
        const int other = 3 - c.mode;
        EXPECT_EQ(OutlineState(*this, c.mode), "Filling");
        EXPECT_EQ(OutlineState(*this, other), "Idle");
        Run(0.6);
        // Half of the 1.2 s wait has passed, so the outline is half full; 0.03 is about two frames
        // of filling.
        EXPECT_NEAR(OutlineFill(*this, c.mode), 0.5f, 0.03f);
        EXPECT_EQ(OutlineFill(*this, other), 0.0f);
        // A second tap, on either card, is ignored.
        Tap("BtnMode " + std::to_string(other));
        EXPECT_EQ(OutlineState(*this, other), "Idle");
        // 36 + 1 + 30 frames since the first tap returned make 1.12 s, just short of 1.2 s; the 9
        // frames run later pass it.
        Run(0.5);
        EXPECT_FALSE(Active("Loading"));
        EXPECT_FALSE(Active("LoadingAd"));
        EXPECT_EQ(GameManager::Instance().Mode, 3 - c.mode) << "the mode is stored after the 1.2 s wait";
        Run(0.15);
        EXPECT_EQ(GameManager::Instance().Mode, c.mode);
        EXPECT_TRUE(Active(c.panel));
        // Events pile up across the cases, so the count is compared with this one and not with
        // zero.
        const size_t events = Design().size();
        Run(4.9);
        EXPECT_EQ(Design().size(), events);
        EXPECT_EQ(engine.ActiveScene().Name(), "1_ModeSelection");
        Run(0.2);
        ASSERT_FALSE(Design().empty());
        EXPECT_EQ(Design().back(), c.event);
        Run(0.5);
        EXPECT_EQ(engine.ActiveScene().Name(), "2_LevelSelection");
    }
}

TEST_F(ModeSelectionTest, BackReturnsToWhereTheModeSelectionWasEnteredFrom) {
    struct Case {
        bool fromMenu;
        bool byKey;
        const char* scene;
    };
    const Case cases[] = {{true, false, "0_MainMenu"}, {false, false, "3_GarageSelection"}, {true, true, "0_MainMenu"}};
    for (const Case& c : cases) {
        Load("1_ModeSelection");
        GameManager::Instance().isFromMenu = c.fromMenu;
        Frame();
        if (c.byKey) {
            Back();
            // Each press takes two frames, so the 0.9 s run below ends at 0.97 s, still before the
            // 1 s load.
            Back();  // a second press while leaving loads nothing more
        } else {
            Tap("BtnBack");
        }
        EXPECT_TRUE(Active("Loading"));
        Run(0.9);
        EXPECT_EQ(engine.ActiveScene().Name(), "1_ModeSelection");
        Run(0.5);
        EXPECT_EQ(engine.ActiveScene().Name(), c.scene);
    }
}

TEST_F(ModeSelectionTest, BackIsIgnoredOnceAModeIsChosen) {
    GameManager::Instance().isFromMenu = true;
    Load("1_ModeSelection");
    Frame();
    Tap("BtnMode 1");
    Back();
    Tap("BtnBack");
    // Leaving would show "Loading", while the chosen mode brings up "LoadingAd", so the two panels
    // tell which path ran.
    EXPECT_FALSE(Active("Loading"));
    Run(1.3);
    EXPECT_TRUE(Active("LoadingAd"));
    Back();
    Run(5.5);
    EXPECT_EQ(engine.ActiveScene().Name(), "2_LevelSelection");
}

}  // namespace
}  // namespace pm::game
