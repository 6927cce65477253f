/*
 * Tracks which pointers hold the button and turns that, with the interactable state, into clicks
 * and a tint. A click counts only while its pointer is still in the pressed set, so it has to
 * arrive before the release that removes the pointer.
 */
#include "engine/ui/Button.h"

#include "engine/object/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace pm::ui {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

void Button::OnPointerDown(const PointerEventData& event) {
    if (!IsInteractable()) return;
    pressedBy_.insert(event.pointer);
    ApplyLook();
}

void Button::OnPointerUp(const PointerEventData& event) {
    pressedBy_.erase(event.pointer);
    ApplyLook();
}

void Button::OnPointerClick(const PointerEventData& event) {
    // Only a press this button took (while interactable) can click.
    if (!IsInteractable() || !pressedBy_.count(event.pointer)) return;
    onClick.Invoke();
}

void Button::OnDisabled() {
    // Without this, a press cut short by disabling would still show after enabling.
    pressedBy_.clear();
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) g = GetObject().GetComponent<Graphic>();
    if (!g) return;
    if (!IsInteractable())
        g->tint = disabledColor;
    else if (IsPressed())
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

}  // namespace pm::ui
