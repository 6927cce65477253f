#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
namespace ui {
class Button;
}
}  // namespace pm

namespace pm::game {

// The race's pause from outside the screen: the back key (Escape), P and a gamepad's Start press the
// race UI's pause button while the race runs, and its resume button while the pause panel is open;
// the app going to the background or losing focus presses the pause button the same way. A race
// already decided is left alone: its result panels have their own buttons.
class RacePause final : public Behaviour {
public:
    Ref<ui::Button> pauseButton;   // the race UI's pause button (GamePlayScript::BtnPause)
    Ref<ui::Button> resumeButton;  // the pause panel's resume button (GamePlayScript::BtnResume)
    Ref<Object> pausePanel;

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool PausePanelShown() const;
    static bool RaceRunning();
    static void Press(const Ref<ui::Button>& button);
};

}  // namespace pm::game
