// The garage operations that no control of this scene calls: a panel picked by number, and the
// purchase dialogs by result.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/menus/BikeSelection.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

struct GarageDialogs : testing::MenuWorld {
    BikeSelection* garage = nullptr;
    void SetUp() override {
        // Bike 3 is open and bike 2 has no lock stored by this fixture; both values are in place
        // before the load, so the garage starts from them.
        store.SetInt("lock3", 1);
        GameManager::Instance().Bike = 2;  // a locked bike on the stand
        Load("3_GarageSelection");
        Frame();
        garage = engine.FindComponent<BikeSelection>();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // garage without checking it again.
        ASSERT_NE(garage, nullptr);
    }
};

TEST_F(GarageDialogs, BtnItemShowsOnlyThatPanelAndRefreshesTheLocksOfTheBikeOnTheStand) {
    struct Case {
        int panel;
        bool standBikeOpen;  // "lock2", changed behind the garage's back before the press
    };
    // The lock of bike 2 goes from closed to open and back, so both directions of the refresh are
    // seen. Panel 2 comes last because the wrong numbers below expect to find it still showing.
    for (const Case& c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{2, false}}) {
        SCOPED_TRACE("panel " + std::to_string(c.panel));
        store.SetInt("lock2", c.standBikeOpen ? 1 : 0);
        garage->BtnItem(c.panel);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(Active("BikePanel " + std::to_string(i)), i == c.panel) << i;
        EXPECT_TRUE(Find("Click")->GetComponent<AudioSource>()->IsPlaying());
        EXPECT_EQ(garage->bikeCounter, 2) << "the stand keeps its bike";
        EXPECT_EQ(Active("Lock 2"), !c.standBikeOpen);
        EXPECT_EQ(Active("Select"), c.standBikeOpen);
        // Only the bike on the stand may show a lock, whatever the state of the others.
        for (int other : {1, 3, 4}) EXPECT_FALSE(Active("Lock " + std::to_string(other)));
    }
    for (int wrong : {0, 5}) {
        // Cleared for each number, so the comparison below demands exactly one error from this
        // call alone.
        log.Clear();
        garage->BtnItem(wrong);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"BikeSelection: BtnItem(" + std::to_string(wrong) +
                                                         ") names no panel; the garage has panels 1 to 4"});
        EXPECT_TRUE(Active("BikePanel 2")) << "nothing changes";
    }
}

TEST_F(GarageDialogs, PurchaseDialogsShowsSuccessForOneAndNotEnoughCoinsOtherwise) {
    struct Case {
        int id;
        bool success;
    };
    // Only exactly 1 means success: 2 and -1 show that neither a non-zero nor a positive id is
    // enough.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE("id " + std::to_string(c.id));
        garage->PurchaseDialogs(c.id);
        EXPECT_EQ(Active("SuccessPopup"), c.success);
        EXPECT_EQ(Active("NotEnoughCoinsPopup"), !c.success);
        // The same button closes either popup, and both must be gone before the next id is tried.
        Tap("BtnOk");
        EXPECT_FALSE(Active("SuccessPopup"));
        EXPECT_FALSE(Active("NotEnoughCoinsPopup"));
    }
}

}  // namespace
}  // namespace pm::game
