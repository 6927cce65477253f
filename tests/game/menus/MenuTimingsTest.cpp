// The menus' timed results, one table each: every analytics event (what the player does, how long
// after it the event is sent, its exact text; nothing else is sent in between) and every scene change
// (the scene that loads, and after how long). Waits are game time: the tables run at half speed, where
// they take twice as long in real time.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/BikeSelection.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using testing::MenuWorld;

struct Elapsed {
    double game, real;
};

// Halves the time scale, then runs frames until `done` holds or `seconds` of game time have passed.
Elapsed AtHalfSpeedUntil(MenuWorld& w, double seconds, const std::function<bool()>& done) {
    // The scene's first frame must have run before this, because the menu start steps set the time
    // scale to 1.
    w.engine.GetTime().SetTimeScale(0.5f);
    const double gameAt = w.engine.GetTime().GameTime(), realAt = w.engine.GetTime().RealTime();
    // The cap is 2 * seconds + 1 real seconds of 1/60 s frames, half a game second more than the
    // wait: for 1 s that is 180 frames, or 1.5 s of game time. A wait that never ends therefore
    // returns and fails in the caller's checks. The condition is asked before each frame, so an
    // event already sent gives 0 elapsed and runs no frame, which matters once a quit has shut the
    // engine down.
    for (int i = 0; i < static_cast<int>((2 * seconds + 1) * 60) && !done(); ++i) w.Frame();
    return {w.engine.GetTime().GameTime() - gameAt, w.engine.GetTime().RealTime() - realAt};
}

constexpr double kFrame = 1 / 60.0;

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within one instantiation, so rows of a table must differ in what: "dirt level" becomes
// dirt_level.
template <class Case>
std::string Named(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

// One row of the event tables. An empty prepare is skipped; after counts game seconds from the end
// of act, and 0 means the event is out by then, within the test's tolerance.
struct SentEvent {
    const char* what;
    const char* scene;
    std::function<void(MenuWorld&)> prepare;  // before the scene loads
    std::function<void(MenuWorld&)> act;
    double after;
    const char* event;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SentEvent.
void PrintTo(const SentEvent& c, std::ostream* os) { *os << c.scene << ": " << c.what; }

struct MenuEvents : MenuWorld, ::testing::WithParamInterface<SentEvent> {};

TEST_P(MenuEvents, TheEventIsSentWithItsExactTextAtItsMoment) {
    const SentEvent& c = GetParam();
    if (c.prepare) c.prepare(*this);
    Load(c.scene);
    Frame();
    // Counted after the scene's first frame, so events sent while it starts stay out of the
    // comparison.
    const size_t before = Design().size();
    c.act(*this);
    const Elapsed sent = AtHalfSpeedUntil(*this, c.after, [&] { return Design().size() > before; });
    const std::vector<std::string> all = Design();
    // The wait stops at the first frame with a new event, so the slice holds what act and that
    // wait sent. A missing event leaves it empty and an extra one makes it longer; both fail.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
              std::vector<std::string>{c.event});
    // At half speed a frame adds 1/120 s of game time, so kFrame allows two frames either way;
    // 1e-6 absorbs rounding.
    EXPECT_NEAR(sent.game, c.after, kFrame + 1e-6) << "game seconds";
    EXPECT_NEAR(sent.real, 2 * c.after, 2 * kFrame + 1e-6) << "real seconds";
}

// The control is captured by value because the table keeps the closure after this call has
// returned.
auto TapOn(std::string control) {
    return [control](MenuWorld& w) { w.Tap(control); };
}
void Quit(MenuWorld& w) { w.engine.Shutdown(); }
// Used as prepare, it runs after the fixture's constructor has set Mode to 1 and before the scene
// loads.
auto InMode(int mode) {
    return [mode](MenuWorld&) { GameManager::Instance().Mode = mode; };
}
// Writes the same four lock entries for each bike, so the garage rows differ only in the chosen
// bike and the number that ends the event.
auto WithBike(int bike) {
    return [bike](MenuWorld& w) {
        for (int i = 1; i <= 4; ++i) w.store.SetInt("lock" + std::to_string(i), 1);
        GameManager::Instance().Bike = bike;
    };
}

INSTANTIATE_TEST_SUITE_P(MainMenu, MenuEvents,
                         ::testing::Values(SentEvent{"play", "0_MainMenu", {}, TapOn("BtnPlay"), 1, "MainMenu:PlayButtonClicked:1"},
                                           SentEvent{"garage", "0_MainMenu", {}, TapOn("BtnGarage"), 1,
                                                     "MainMenu:GarageButtonClicked:1"},
                                           SentEvent{"rate", "0_MainMenu", {}, TapOn("RateUs"), 0, "MainMenu:RateUs:1"},
                                           SentEvent{"quit", "0_MainMenu", {}, Quit, 0, "MainMenu:QuitGame:1"}),
                         Named<SentEvent>);

// 6.2 s is the 1.2 s wait after the tap plus the 5 s that follow it.
INSTANTIATE_TEST_SUITE_P(
    ModeSelection, MenuEvents,
    ::testing::Values(SentEvent{"dirt", "1_ModeSelection", {}, TapOn("BtnMode 1"), 6.2, "ModeSelection:DirtModeSelected:1"},
                      SentEvent{"snow", "1_ModeSelection", {}, TapOn("BtnMode 2"), 6.2, "ModeSelection:SnowModeSelected:1"},
                      SentEvent{"quit", "1_ModeSelection", {}, Quit, 0, "ModeSelection:QuitGame:1"}),
    Named<SentEvent>);

INSTANTIATE_TEST_SUITE_P(LevelSelection, MenuEvents,
                         ::testing::Values(SentEvent{"dirt level", "2_LevelSelection", InMode(1), TapOn("BtnLevel 1"), 5,
                                                     "LevelsSelection:DirtModeLevelsClicked:1"},
                                           SentEvent{"snow level", "2_LevelSelection", InMode(2), TapOn("BtnLevel 1"), 5,
                                                     "LevelsSelection:SnowModeLevelsClicked:1"},
                                           SentEvent{"quit", "2_LevelSelection", {}, Quit, 0, "LevelsSelection:QuitGame:1"}),
                         Named<SentEvent>);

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
                      // Each tap runs a frame of its own, so the wait of 0 is measured from after
                      // the second one.
                      w.Tap("AdConfirmationPopup");
                      w.Tap("ShowRewardedAd");
                  },
                  0, "BikeSelection:RewardFailed:1"},
        SentEvent{"quit", "3_GarageSelection", {}, Quit, 0, "BikeSelection:QuitGame:1"}),
    Named<SentEvent>);

struct Transition {
    const char* what;
    const char* from;
    std::function<void(MenuWorld&)> prepare;  // before the scene loads
    const char* control;
    double after;  // seconds from the tap to the load
    const char* to;
};

void PrintTo(const Transition& c, std::ostream* os) { *os << c.from << ": " << c.what; }

struct MenuTransitions : MenuWorld, ::testing::WithParamInterface<Transition> {};

TEST_P(MenuTransitions, TheNextSceneLoadsAfterItsWaitOfGameTime) {
    const Transition& c = GetParam();
    if (c.prepare) c.prepare(*this);
    Load(c.from);
    Frame();
    Tap(c.control);
    const Elapsed loaded = AtHalfSpeedUntil(*this, c.after, [&] { return engine.ActiveScene().Name() != c.from; });
    // The wait ends on any change of scene; this tells the right scene from a wrong one or a
    // timeout.
    ASSERT_EQ(engine.ActiveScene().Name(), c.to);
    // An asynchronous load switches one or two frames after it is asked for.
    EXPECT_NEAR(loaded.game, c.after + kFrame, kFrame + 1e-6) << "game seconds";
    // The clocks are first read after the tap's own frame. Both windows open at the nominal wait
    // and close four frames later: for 1 s, 1 to 1.033 s of game time and 2 to 2.067 s of real
    // time.
    EXPECT_NEAR(loaded.real, 2 * c.after + 2 * kFrame, 2 * kFrame + 1e-6) << "real seconds";
}

auto EnteredFromMenu(bool fromMenu) {
    return [fromMenu](MenuWorld&) { GameManager::Instance().isFromMenu = fromMenu; };
}

// The two BtnBack rows of 1_ModeSelection differ only in isFromMenu, which decides the scene they
// return to.
INSTANTIATE_TEST_SUITE_P(
    Menus, MenuTransitions,
    ::testing::Values(Transition{"play", "0_MainMenu", {}, "BtnPlay", 1, "1_ModeSelection"},
                      Transition{"garage", "0_MainMenu", {}, "BtnGarage", 1, "3_GarageSelection"},
                      Transition{"mode chosen", "1_ModeSelection", {}, "BtnMode 1", 1.2 + 5, "2_LevelSelection"},
                      Transition{"back to the menu", "1_ModeSelection", EnteredFromMenu(true), "BtnBack", 1, "0_MainMenu"},
                      Transition{"back to the garage", "1_ModeSelection", EnteredFromMenu(false), "BtnBack", 1,
                                 "3_GarageSelection"},
                      Transition{"back to the modes", "2_LevelSelection", {}, "BtnBack", 1, "1_ModeSelection"},
                      Transition{"bike started", "3_GarageSelection", {}, "BtnStart", 5, "1_ModeSelection"},
                      Transition{"back from the garage", "3_GarageSelection", {}, "BtnBack", 2, "0_MainMenu"}),
    Named<Transition>);

}  // namespace
}  // namespace pm::game
