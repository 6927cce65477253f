/*
 * Each frame works out the evenly spaced bar values of the items, then either records the bar's
 * value while a pointer is held or eases the bar toward the item whose range contains the recorded
 * value. `scroll_pos` stays frozen after release, so the chosen item does not change while the bar
 * moves.
 */
#include "game/race/SwipeHandler.h"

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Scrollbar.h"

namespace pm::game {

void SwipeHandler::Update() {
    ui::Scrollbar* bar = scrollbar ? scrollbar->GetComponent<ui::Scrollbar>() : nullptr;
    const Transform& list = GetTransform();
    const size_t n = list.ChildCount();
    if (!bar || n == 0) return;
    pos.resize(n);
    // One item owns the whole bar.
    const float half = n > 1 ? 1.0f / static_cast<float>(n - 1) / 2 : 1.0f;
    // With 5 items the places are 0, 0.25, 0.5, 0.75 and 1 and `half` is 0.125. A single item sits
    // at 0, which avoids dividing by zero.
    for (size_t i = 0; i < n; ++i) pos[i] = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;

    const Input* input = GetEngine().FindService<Input>();
    if (input && input->AnyPointerHeld()) {
        scroll_pos = bar->Value();
    } else {
        for (size_t i = 0; i < n; ++i)
            if (pos[i] - half < scroll_pos && scroll_pos < pos[i] + half)
                bar->SetValue(bar->Value() + (pos[i] - bar->Value()) * kEase);
    }

    for (size_t i = 0; i < n; ++i) {
        if (!(pos[i] - half < scroll_pos && scroll_pos < pos[i] + half)) continue;
        const auto ease = [](Transform& item, float to) {
            const glm::vec3 s = item.LocalScale();
            item.SetLocalScale({s.x + (to - s.x) * kEase, s.y + (to - s.y) * kEase, 0});
        };
        ease(list.Child(i), 1.0f);
        for (const Ref<Object>& outline : outlines)
            if (Object* o = outline.Get()) o->SetActive(false);
        for (size_t j = 0; j < n; ++j)
            if (j != i) ease(list.Child(j), kOtherScale);
    }
}

}  // namespace pm::game
