/*
 * Turns one back press into at most one click: on the topmost open pop-up's closing control or,
 * with none open, on the scene's back control.
 */
#include "game/menus/BackKey.h"

#include "engine/object/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace pm::game {
namespace {

void PressAsAFingerWould(const ui::UiSystem& ui, const Ref<ui::Button>& control) {
    if (!control || !control->IsInteractable() || ui.CoveringElement(control->GetObject())) return;
    control->onClick.Invoke();
}

}  // namespace

void BackKey::Update() {
    const ui::UiSystem& ui = *GetEngine().Service<ui::UiSystem>();
    if (!ui.GetInput().BackPressed()) return;
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if (it->popup && it->popup->ActiveInHierarchy()) {
            PressAsAFingerWould(ui, it->close);
            // Leaves even if the closing control could not be pressed, so the key never reaches
            // the back control behind an open pop-up.
            return;
        }
    PressAsAFingerWould(ui, back);
}

}  // namespace pm::game
