/*
 * Resets `delay` at each enabling and, at each disabling, moves the buttons in `bt` along one
 * axis, keeping their other coordinates.
 */
#include "game/effects/UIButtons.h"

#include "engine/object/Transform.h"

namespace pm::game {

void UIButtons::OnEnabled() { delay = 0.25f; }

void UIButtons::OnDisabled() {
    for (i = 0; i < static_cast<int>(bt.size()); ++i) {
        Object* button = bt[static_cast<size_t>(i)].Get();
        // An empty entry is skipped but keeps its index, so the buttons after it still get their
        // own places.
        if (!button) continue;
        Transform& t = button->GetTransform();
        glm::vec3 p = t.LocalPosition();
        if (i == 0)
            p.x = kFirstX;
        else if (i == 1)
            p.x = kSecondX;
        else
            p.y = kFurtherY;
        t.SetLocalPosition(p);
    }
}

}  // namespace pm::game
