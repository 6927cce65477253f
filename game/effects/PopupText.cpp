#include "game/effects/PopupText.h"

#include "engine/object/Object.h"

namespace pm::game {

void PopupText::FalseThis() { GetObject().SetActive(false); }

void PopupText::OnEnabled() {
    if (showSeconds_ <= 0) return;
    // The hiding of an earlier showing would cut this one short.
    CancelInvoke(hide_);
    hide_ = Invoke([this] { FalseThis(); }, showSeconds_);
}

void PopupText::OnDisabled() { GetTransform().SetLocalScale(glm::vec3(0)); }

}  // namespace pm::game
