/*
 * Turns device input and app suspension into clicks on the race UI's own buttons, so pausing runs
 * whatever handlers those buttons carry. Missing buttons or a missing panel are tolerated: Press
 * does nothing and the panel counts as closed.
 */
#include "game/race/RacePause.h"

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace pm::game {

bool RacePause::RaceRunning() {
    const GameManager& game = GameManager::Instance();
    return !game.gameover && !game.win;
}

bool RacePause::PausePanelShown() const {
    const Object* panel = pausePanel.Get();
    return panel && panel->ActiveInHierarchy();
}

void RacePause::Press(const Ref<ui::Button>& button) {
    if (ui::Button* b = button.Get()) b->onClick.Invoke();
}

void RacePause::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (!input) return;
    bool asked = input->BackPressed() || input->KeyDownThisFrame(Key::P);
    for (int pad : input->ConnectedGamepads())
        asked = asked || input->GamepadButtonDownThisFrame(pad, GamepadButton::Start);
    if (!asked) return;
    // The panel is asked about first, so an open one can still be resumed after gameover or win is
    // set.
    if (PausePanelShown())
        Press(resumeButton);
    else if (RaceRunning())
        Press(pauseButton);
}

void RacePause::OnApplicationPause(bool paused) {
    if (paused && RaceRunning() && !PausePanelShown()) Press(pauseButton);
}

}  // namespace pm::game
