#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/race/RacePause.h"

namespace pm::game::testing {
namespace {

// The race UI's pause and resume buttons as the pause keys see them: the pause button opens the pause
// panel, the resume button closes it; each counts its clicks.
struct PauseKeys : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    Input input;
    ui::UiSystem ui{engine, input};
    Object* panel = nullptr;
    int pauses = 0, resumes = 0;

    PauseKeys() {
        GameManager::Instance().gameover = GameManager::Instance().win = false;
        engine.BuildObjects([&] {
            panel = &engine.CreateObject("Pause panel");
            auto& pause = engine.CreateObject("BtnPause").AddComponent<ui::Button>();
            auto& resume = engine.CreateObject("BtnResume").AddComponent<ui::Button>();
            pause.onClick.AddListener([this] { ++pauses, panel->SetActive(true); });
            resume.onClick.AddListener([this] { ++resumes, panel->SetActive(false); });
            auto& keys = engine.CreateObject("Pause keys").AddComponent<RacePause>();
            keys.pauseButton = &pause;
            keys.resumeButton = &resume;
            keys.pausePanel = panel;
        });
        panel->SetActive(false);
    }
    ~PauseKeys() override {
        GameManager::Instance().gameover = GameManager::Instance().win = false;
        engine.Shutdown();
    }
    void Push(InputEvent event) {
        ui.Injected().Push(event);
        clock.Step();
        engine.Frame();
    }
    void Tap(Key key) {
        Push(pm::KeyDown{key});
        Push(pm::KeyUp{key});
    }
};

TEST_F(PauseKeys, BackKeyPAndStartPauseARunningRaceAndResumeItFromThePausePanel) {
    Tap(Key::Escape);
    EXPECT_EQ(pauses, 1);
    Tap(Key::Escape);  // the pause panel is open: the back key resumes
    EXPECT_EQ(resumes, 1);
    Tap(Key::P);
    Tap(Key::P);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(resumes, 2);
    Push(GamepadConnected{0, true});
    Push(GamepadButtonChange{0, GamepadButton::Start, true});
    Push(GamepadButtonChange{0, GamepadButton::Start, false});
    EXPECT_EQ(pauses, 3);
    Tap(Key::Space);  // no pause key
    EXPECT_EQ(resumes, 2);
    input.SetKeysBlocked(true);  // a full-screen ad over the pause panel takes the keys and the pads
    Push(GamepadButtonChange{0, GamepadButton::Start, true});
    Push(GamepadButtonChange{0, GamepadButton::Start, false});
    Tap(Key::Escape);
    EXPECT_EQ(resumes, 2);
}

TEST_F(PauseKeys, TheAppGoingAwayPausesARunningRaceOnce) {
    engine.RaisePauseHooks(false);  // coming back to a race that was not paused
    EXPECT_EQ(pauses, 0);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(pauses, 1);
    engine.RaisePauseHooks(true);  // a full-screen ad over the paused race
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 0);  // coming back keeps the race paused for the player to resume
}

TEST_F(PauseKeys, ADecidedRaceIsLeftToItsResultPanel) {
    for (bool GameManager::*decided : {&GameManager::win, &GameManager::gameover}) {
        GameManager::Instance().*decided = true;
        Tap(Key::Escape);
        engine.SetApplicationPaused(true);
        engine.SetApplicationPaused(false);
        EXPECT_EQ(pauses, 0);
        GameManager::Instance().*decided = false;
    }
}

}  // namespace
}  // namespace pm::game::testing
