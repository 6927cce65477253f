/*
 * Steps a small hand-built scene frame by frame to check the level countdown and the full-screen
 * fades. The timer tests store a level number, build a TimeHandler with its own table of times,
 * and compare the shown text with the counter kept in GameManager. The fade test lays an overlay
 * over a button and uses clicks on that button to tell whether touches are held back. Both
 * components publish themselves through a Static pointer, so the looping tests destroy a case's
 * objects before building the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/menus/FadeScript.h"
#include "game/menus/TimeHandler.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

using TimerAndFadeTest = testing::MenuWorld;

TEST_F(TimerAndFadeTest, TheTimerCountsDownTheChosenLevelsTime) {
    struct Case {
        int level;       // "levelConditions"
        bool startTime;
        const char* afterFirstFrame;
        float counterAfterFirstFrame;
    };
    // Levels count from 1, so level 3 takes the third entry, 180. One frame leaves 74.98 of 75 s,
    // and the text drops the fraction: 74 whole seconds read 01:14.
    const Case cases[] = {
        {1, true, "01:14", 75 - 1 / 60.0f},
        {3, true, "02:59", 180 - 1 / 60.0f},
        {9, true, "02:59", 180 - 1 / 60.0f},  // past the table: its last entry
        {1, false, "--:--", 75},               // not started: the text keeps its scene value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        store.SetInt(keys::kLevelConditions, c.level);
        TimeHandler* handler = nullptr;
        ui::Text* text = nullptr;
        // The fields are filled inside the builder call because the component's hooks run when it
        // ends; set later, they would miss the start-up.
        engine.BuildObjects([&] {
            Object& o = engine.CreateObject("Timer");
            o.AddComponent<ui::RectTransform>();
            text = &o.AddComponent<ui::Text>();
            text->text = "--:--";
            handler = &o.AddComponent<TimeHandler>();
            handler->timer = text;
            handler->levelsTime = {75, 90, 180};
            handler->startTime = c.startTime;
        });
        // Static must be set by the time the builder returns, before a frame has run.
        EXPECT_EQ(TimeHandler::Static, handler);
        Frame();
        EXPECT_EQ(text->text, c.afterFirstFrame);
        // The tolerance is far below one frame's 0.0167 s, so a countdown that skipped its first
        // step would fail.
        EXPECT_NEAR(GameManager::Instance().timeCounter, c.counterAfterFirstFrame, 1e-3f);
        engine.DestroyImmediate(handler->GetObject());
        EXPECT_EQ(TimeHandler::Static, nullptr);
    }
}

// From 3 s, two seconds of frames leave about 1 s: the text still reads 00:01 and the timer runs.
// The next frames take it below 1 s, which ends it with a fraction left over instead of at zero.
TEST_F(TimerAndFadeTest, TheTimerStopsOnceLessThanASecondIsLeft) {
    store.SetInt(keys::kLevelConditions, 1);
    TimeHandler* handler = nullptr;
    ui::Text* text = nullptr;
    engine.BuildObjects([&] {
        Object& o = engine.CreateObject("Timer");
        o.AddComponent<ui::RectTransform>();
        text = &o.AddComponent<ui::Text>();
        handler = &o.AddComponent<TimeHandler>();
        handler->timer = text;
        handler->levelsTime = {3};
        handler->startTime = true;
    });
    Run(2.0);
    EXPECT_EQ(text->text, "00:01");
    EXPECT_FALSE(handler->timeover);
    Run(1.0);
    EXPECT_TRUE(handler->timeover);
    EXPECT_FALSE(handler->startTime);
    const float left = GameManager::Instance().timeCounter;
    EXPECT_LT(left, 1.0f);
    EXPECT_GT(left, 1.0f - 2 / 60.0f) << "it stops within a frame of going under 1 s";
    Run(1.0);
    // Exact equality is meant: a stopped timer must not take even one more frame off the counter.
    EXPECT_EQ(GameManager::Instance().timeCounter, left);
    EXPECT_EQ(text->text, "00:00");
}

TEST_F(TimerAndFadeTest, BothFadesTakeTouchesWhileRunningAndLetThemThroughWhenDone) {
    struct Case {
        // A member pointer lets one test body drive both fades.
        void (FadeScript::*fade)();
        float from, to;
        bool blockingBefore;  // a fade-out follows a fade-in, or an overlay that starts opaque
    };
    const Case cases[] = {{&FadeScript::FadeIn, 0, 1, false}, {&FadeScript::FadeOut, 1, 0, true}};
    for (const Case& c : cases) {
        int clicks = 0;
        FadeScript* fader = nullptr;
        ui::CanvasGroup* group = nullptr;
        Object* root = nullptr;
        engine.BuildObjects([&] {
            root = &engine.CreateObject("Canvas");
            root->AddComponent<ui::RectTransform>();
            root->AddComponent<ui::Canvas>();
            Object& button = engine.CreateObject("Button", &root->GetTransform());
            button.AddComponent<ui::RectTransform>().Size({300, 200});
            button.AddComponent<ui::Image>();
            button.AddComponent<ui::Button>().onClick.AddListener([&clicks] { ++clicks; });
            // The overlay is created after the button under the same canvas, so it lies on top and
            // meets the touch first.
            Object& overlay = engine.CreateObject("Fade", &root->GetTransform());
            overlay.AddComponent<ui::RectTransform>().Stretch();
            overlay.AddComponent<ui::Image>().color = {0, 0, 0, 1};
            group = &overlay.AddComponent<ui::CanvasGroup>();
            group->blocksRaycasts = c.blockingBefore;
            fader = &overlay.AddComponent<FadeScript>();
            fader->fadeImg = group;
        });
        Frame();
        EXPECT_EQ(FadeScript::Static, fader);
        (fader->*c.fade)();
        // Checked before a frame runs: the call itself must start the blocking, or a touch in the
        // same frame would slip through.
        EXPECT_TRUE(group->blocksRaycasts);
        Run(0.25);
        // Both directions pass 0.5 halfway, as (0 + 1) / 2, which fits a steady fade lasting half
        // a second.
        EXPECT_NEAR(group->alpha, (c.from + c.to) / 2, 0.02f);
        TouchAt("Button");
        EXPECT_EQ(clicks, 0) << "the overlay takes the touch while it fades";
        Run(0.3);
        // The end value must be hit exactly, not just approached, so a finished fade-out leaves no
        // faint tint.
        EXPECT_EQ(group->alpha, c.to);
        EXPECT_FALSE(group->blocksRaycasts);
        Tap("Button");
        EXPECT_EQ(clicks, 1) << "done, it lets touches through";
        engine.DestroyImmediate(*root);
    }
}

}  // namespace
}  // namespace pm::game
