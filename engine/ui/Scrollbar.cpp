/*
 * Keeps a value from 0 to 1 and shows it through the handle's anchors. A press or drag goes
 * through ValueAt to SetValue, which clamps, places the handle and then notifies. ValueAt inverts
 * the layout in PlaceHandle, so the two must change together.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace pm::ui {

void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    PlaceHandle();
}

void Scrollbar::SetValue(float value) {
    float old = value_;
    SetValueWithoutNotify(value);
    // Compares after clamping, so setting 1.5 on a bar already at 1 raises nothing.
    if (value_ != old) onValueChanged.Invoke(value_);
}

void Scrollbar::PlaceHandle() {
    RectTransform* h = handle.Get();
    if (!h) return;
    float s = std::clamp(size, 0.0f, 1.0f);
    float v = Reversed() ? 1 - value_ : value_;
    // The handle travels only the space it leaves free: size 0.2 at value 0.5 spans 0.4 to 0.6.
    float start = v * (1 - s);
    int axis = Horizontal() ? 0 : 1;
    h->anchorMin[axis] = start;
    h->anchorMax[axis] = start + s;
    h->anchorMin[1 - axis] = 0;
    h->anchorMax[1 - axis] = 1;
    h->anchoredPosition = {0, 0};
    h->sizeDelta = {0, 0};
}

float Scrollbar::ValueAt(glm::vec2 screen) const {
    const RectTransform* bar = GetObject().GetComponent<RectTransform>();
    glm::vec2 local;
    if (!bar || !bar->ScreenToLocal(screen, local)) return value_;
    Rect r = bar->LocalRect();
    int axis = Horizontal() ? 0 : 1;
    float s = std::clamp(size, 0.0f, 1.0f);
    float track = r.Size()[axis] * (1 - s);
    // A handle that fills the bar has nowhere to move, so the value stays.
    if (track <= 0) return value_;
    // The handle's centre follows the pointer.
    float t = (local[axis] - r.min[axis] - r.Size()[axis] * s / 2) / track;
    // On a bar 100 long with size 0.2, a pointer at 50 gives (50 - 10) / 80 = 0.5.
    t = std::clamp(t, 0.0f, 1.0f);
    return Reversed() ? 1 - t : t;
}

void Scrollbar::OnPointerDown(const PointerEventData& event) {
    if (interactable && CanvasGroup::AllowsInteraction(GetObject())) SetValue(ValueAt(event.position));
}

void Scrollbar::OnDrag(const PointerEventData& event) {
    if (interactable && CanvasGroup::AllowsInteraction(GetObject())) SetValue(ValueAt(event.position));
}

}  // namespace pm::ui
