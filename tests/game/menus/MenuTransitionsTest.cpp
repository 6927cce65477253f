// Every scene change the menus make: what the player does, the scene that loads, and after how long
// (in game time: at half speed it takes twice as long in real time).
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using testing::MenuWorld;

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
    engine.GetTime().SetTimeScale(0.5f);
    const double gameAt = engine.GetTime().GameTime(), realAt = engine.GetTime().RealTime();
    for (int i = 0; i < static_cast<int>((2 * c.after + 1) * 60) && engine.ActiveScene().Name() == c.from; ++i) Frame();
    ASSERT_EQ(engine.ActiveScene().Name(), c.to);
    // An asynchronous load switches one or two frames after it is asked for.
    constexpr double kFrame = 1 / 60.0;
    EXPECT_NEAR(engine.GetTime().GameTime() - gameAt, c.after + kFrame, kFrame) << "game seconds";
    EXPECT_NEAR(engine.GetTime().RealTime() - realAt, 2 * c.after + 2 * kFrame, 2 * kFrame) << "real seconds";
}

auto EnteredFromMenu(bool fromMenu) {
    return [fromMenu](MenuWorld&) { GameManager::Instance().isFromMenu = fromMenu; };
}
std::string Named(const ::testing::TestParamInfo<Transition>& info) {
    std::string name = info.param.what;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
}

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
    Named);

}  // namespace
}  // namespace pm::game
