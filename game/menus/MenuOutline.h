#pragma once
#include "engine/object/Handle.h"

namespace pm::ui {
class Image;
}

namespace pm::game {

// The states of an outline's animator: still and empty, or filling up around a chosen card.
inline constexpr const char* kOutlineIdle = "Idle";
inline constexpr const char* kOutlineFilling = "Filling";

// Empties an outline and sets its animator to "Idle".
void ResetOutline(const Ref<ui::Image>& outline);
// Sets an outline's animator to "Filling".
void FillOutline(const Ref<ui::Image>& outline);

}  // namespace pm::game
