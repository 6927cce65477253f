#pragma once
#include "engine/object/Behaviour.h"

namespace pm::ui {

// Clips what its element's children draw, and where they can be touched, to its rectangle on the
// screen (the bounding box of its corners).
class RectMask final : public Behaviour {};

}  // namespace pm::ui
