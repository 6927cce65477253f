// Every analytics event of the menus, one table a scene: what the player does, how long after it the
// event is sent (in game time: at half speed it takes twice as long), and its exact text. Nothing else
// is sent in between.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/BikeSelection.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using testing::MenuWorld;

// One row of the tables below. An empty prepare is skipped, but act is called without a check and
// must be set. The wait in after is in game seconds and counts from the end of act.
struct SentEvent {
    const char* what;
    const char* scene;
    std::function<void(MenuWorld&)> prepare;  // before the scene loads
    std::function<void(MenuWorld&)> act;
    double after;
    const char* event;
};

// Googletest finds this by its name and argument type and uses it in failure messages; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const SentEvent& c, std::ostream* os) { *os << c.scene << ": " << c.what; }

struct MenuEvents : MenuWorld, ::testing::WithParamInterface<SentEvent> {};

TEST_P(MenuEvents, TheEventIsSentWithItsExactTextAtItsMoment) {
    const SentEvent& c = GetParam();
    if (c.prepare) c.prepare(*this);
    Load(c.scene);
    Frame();
    // Events sent while the scene loads or in its first frame are left out of the comparison.
    const size_t before = Design().size();
    c.act(*this);
    // At half speed a wait of game time takes twice as long in real time.
    engine.GetTime().SetTimeScale(0.5f);
    const double gameAt = engine.GetTime().GameTime(), realAt = engine.GetTime().RealTime();
    // Stops at the first new event, or one real second after it was due: for 5 game seconds the
    // limit is (2 * 5 + 1) * 60 = 660 frames, or 11 seconds, where 10 are expected.
    for (int i = 0; i < static_cast<int>((2 * c.after + 1) * 60) && Design().size() == before; ++i) Frame();
    const std::vector<std::string> all = Design();
    // Takes everything sent since the count, so a second event in the same frame fails as well,
    // and so does none at all.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              std::vector<std::string>{c.event});
    // Time moves in whole frames, so the event can be noticed slightly late; the tiny extra
    // absorbs rounding. Real time runs twice as fast as game time here, hence twice the allowance.
    constexpr double kFrame = 1 / 60.0 + 1e-6;
    EXPECT_NEAR(engine.GetTime().GameTime() - gameAt, c.after, kFrame) << "game seconds";
    EXPECT_NEAR(engine.GetTime().RealTime() - realAt, 2 * c.after, 2 * kFrame) << "real seconds";
}

// The name is captured by value, because the returned function is called long after this one has
// ended.
auto TapOn(std::string control) {
    return [control](MenuWorld& w) { w.Tap(control); };
}
void Quit(MenuWorld& w) { w.engine.Shutdown(); }
// For use as prepare: the mode has to be set before the scene loads.
auto InMode(int mode) {
    return [mode](MenuWorld&) { GameManager::Instance().Mode = mode; };
}
// Opens all four bikes, so the one put on the stand can be started whichever it is.
auto WithBike(int bike) {
    return [bike](MenuWorld& w) {
        for (int i = 1; i <= 4; ++i) w.store.SetInt("lock" + std::to_string(i), 1);
        GameManager::Instance().Bike = bike;
    };
}
// Googletest allows no spaces in parameter names, so "dirt level" becomes "dirt_level". Names must
// also differ within one table.
std::string Named(const ::testing::TestParamInfo<SentEvent>& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

// Play and garage report after the second of the loading panel; rating and quitting report during
// act, hence 0.
INSTANTIATE_TEST_SUITE_P(MainMenu, MenuEvents,
                         ::testing::Values(SentEvent{"play", "0_MainMenu", {}, TapOn("BtnPlay"), 1, "MainMenu:PlayButtonClicked:1"},
                                           SentEvent{"garage", "0_MainMenu", {}, TapOn("BtnGarage"), 1,
                                                     "MainMenu:GarageButtonClicked:1"},
                                           SentEvent{"rate", "0_MainMenu", {}, TapOn("RateUs"), 0, "MainMenu:RateUs:1"},
                                           SentEvent{"quit", "0_MainMenu", {}, Quit, 0, "MainMenu:QuitGame:1"}),
                         Named);

// The 6.2 game seconds take 12.4 real ones at half speed.
INSTANTIATE_TEST_SUITE_P(
    ModeSelection, MenuEvents,
    ::testing::Values(SentEvent{"dirt", "1_ModeSelection", {}, TapOn("BtnMode 1"), 6.2, "ModeSelection:DirtModeSelected:1"},
                      SentEvent{"snow", "1_ModeSelection", {}, TapOn("BtnMode 2"), 6.2, "ModeSelection:SnowModeSelected:1"},
                      SentEvent{"quit", "1_ModeSelection", {}, Quit, 0, "ModeSelection:QuitGame:1"}),
    Named);

// Both level rows tap the same tile, so only the mode set beforehand decides the event. The quit
// row sets none, as its event does not depend on it.
INSTANTIATE_TEST_SUITE_P(LevelSelection, MenuEvents,
                         ::testing::Values(SentEvent{"dirt level", "2_LevelSelection", InMode(1), TapOn("BtnLevel 1"), 5,
                                                     "LevelsSelection:DirtModeLevelsClicked:1"},
                                           SentEvent{"snow level", "2_LevelSelection", InMode(2), TapOn("BtnLevel 1"), 5,
                                                     "LevelsSelection:SnowModeLevelsClicked:1"},
                                           SentEvent{"quit", "2_LevelSelection", {}, Quit, 0, "LevelsSelection:QuitGame:1"}),
                         Named);

// For a selected bike the number at the end of the event is the bike, so each WithBike value must
// match its text; the other events here end in 1.
INSTANTIATE_TEST_SUITE_P(
    Garage, MenuEvents,
    ::testing::Values(
        SentEvent{"bike 1", "3_GarageSelection", WithBike(1), TapOn("BtnStart"), 5, "BikeSelection:BikeSelected:1"},
        SentEvent{"bike 2", "3_GarageSelection", WithBike(2), TapOn("BtnStart"), 5, "BikeSelection:BikeSelected:2"},
        SentEvent{"bike 3", "3_GarageSelection", WithBike(3), TapOn("BtnStart"), 5, "BikeSelection:BikeSelected:3"},
        SentEvent{"bike 4", "3_GarageSelection", WithBike(4), TapOn("BtnStart"), 5, "BikeSelection:BikeSelected:4"},
        // The orchestrator's callbacks: no orchestrator runs here, so a rewarded ad fails at once.
        SentEvent{"reward given", "3_GarageSelection", {},
                  [](MenuWorld& w) { w.engine.FindComponent<BikeSelection>()->RewardSuccessfull(); }, 0,
                  "BikeSelection:RewardGiven:1"},
        SentEvent{"reward failed", "3_GarageSelection", {},
                  [](MenuWorld& w) {
                      // Both taps belong to act and are over before the clock is read, so the
                      // immediate failure counts as 0 seconds.
                      w.Tap("AdConfirmationPopup");
                      w.Tap("ShowRewardedAd");
                  },
                  0, "BikeSelection:RewardFailed:1"},
        SentEvent{"quit", "3_GarageSelection", {}, Quit, 0, "BikeSelection:QuitGame:1"}),
    Named);

}  // namespace
}  // namespace pm::game
