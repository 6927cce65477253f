#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Object;
namespace ui {
class Button;
}
}  // namespace pm

namespace pm::game {

// The phone's back key in a menu scene does what a finger on the scene's own controls would: with a
// pop-up open it presses that pop-up's closing control, otherwise the scene's back control. A
// control is pressed only when a finger could press it: active, interactable and not covered (by a
// loading panel, say), so the key keeps every guard of the control.
class BackKey : public Behaviour {
public:
    struct Popup {
        Ref<Object> popup;
        Ref<ui::Button> close;
    };

    // Set in the scene.
    Ref<ui::Button> back;
    std::vector<Popup> popups;  // in the order they stack: of two open, the later one closes first

protected:
    void Update() override;
};

}  // namespace pm::game
