/*
 * Checks that the back key and the app going to the background pause a race through the same
 * controls a player uses. BuildPauseRig makes the canvas, the race controller with its popups and
 * the two bound buttons, then lets BuildRaceControls add the driving controls. The fixture
 * registers that builder before it loads the scene, then sends key presses and looks at the popup
 * and the time scale together.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/race/GamePlayScript.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/ui/Widgets.h"
#include "tests/game/race/RaceWorld.h"

namespace pm::game {
namespace {

// The race controller with its pause button on the race canvas and its pause panel holding the
// resume button, then the driving controls built over them as the race scene builds them.
void BuildPauseRig(Engine& engine) {
    Object& canvas = uikit::MakeCanvas(engine, "RaceCanvas");
    Object& controller = engine.CreateObject("GamePlayScript");
    auto& script = controller.AddComponent<GamePlayScript>();
    // Each popup slot gets a panel of its own, hidden at first; slot 0 is the pause panel that
    // holds the resume button.
    for (int i = 0; i < GamePlayScript::kPopups; ++i) {
        Object& panel = uikit::Group(canvas, "Popup " + std::to_string(i));
        panel.SetActive(false);
        script.popups[i] = &panel;
    }
    script.canvas = canvas.GetComponent<ui::Canvas>();
    script.countDown = &engine.CreateObject("CountDown");
    engine.CreateObject("AudioSource").AddComponent<AudioSource>();
    uikit::Bind(uikit::IconButton(canvas, "BtnPause", uikit::Icon::Play, {800, 400}, 120), script,
                &GamePlayScript::BtnPause);
    uikit::Bind(uikit::TextButton(*script.popups[0], "BtnResume", "Resume", {0, 0}, {400, 120}), script,
                &GamePlayScript::BtnResume);
    // The controls are built last, because they are handed the canvas and the controller made
    // above.
    RaceSceneParts parts{.engine = engine, .mode = tracks::TrackMode::Dirt, .level = 1, .quality = 2, .track = nullptr};
    parts.canvas = &canvas;
    parts.gamePlayScript = &script;
    BuildRaceControls(parts);
}

struct RaceControlsScene : testing::RaceWorld {
    void Open() {
        Start();
        GameManager::Instance().isSound = false;
        // The builder has to be registered before Load, which opens the scene with it.
        UseRaceScene(BuildPauseRig);
        Load("GameplayDirt");
        Frame();
    }
    // Press and release each get a frame, so a second call with the same key is seen as a new
    // press.
    void Key(pm::Key key) {
        ui->Injected().KeyDown(key);
        Frame();
        ui->Injected().KeyUp(key);
        Frame();
    }
    // Both signs are needed: the panel alone could show over a running race, and stopped time
    // alone could leave the player without a resume button.
    bool Paused() const { return Active("Popup 0") && engine->GetTime().TimeScale() == 0; }
};

TEST_F(RaceControlsScene, TheBackKeyPausesTheRaceThroughThePauseButtonAndResumesItAndSoDoesTheAppGoingAway) {
    Open();
    GamePlayScript& script = *GamePlayScript::Static;
    EXPECT_EQ(script.mobileControls.Get(), engine->FindIncludingInactive("Driving controls"));
    EXPECT_FALSE(Paused());
    // Drops the events sent while the scene opened, so the comparison below sees only what the
    // pause sends.
    ForgetSent();
    Key(pm::Key::Escape);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Design(), std::vector<std::string>{"GamePlay:Pause:1"});
    Key(pm::Key::Escape);
    EXPECT_FALSE(Active("Popup 0"));
    EXPECT_EQ(engine->GetTime().TimeScale(), 1.0f);

    // The app has already come back before the frame runs, yet the race must stay paused until the
    // player resumes it.
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    Frame();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace pm::game
