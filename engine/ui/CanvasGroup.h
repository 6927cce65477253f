#pragma once
#include "engine/object/Behaviour.h"

namespace pm {
class Object;
}

namespace pm::ui {

// Settings for an element and everything under it: alpha multiplies their colours; with
// blocksRaycasts off, touches pass through them to what lies below; with interactable off, their
// controls ignore touches (while still catching them).
class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // What the enabled groups on `object` and its parents allow together.
    static bool AllowsInteraction(const Object& object);
    static bool AllowsRaycasts(const Object& object);
    static float AlphaOf(const Object& object);
};

}  // namespace pm::ui
