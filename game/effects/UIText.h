#pragma once
#include "game/effects/PopupText.h"

namespace pm::game {

// A pop-up text that stays until something else hides it. Hidden, it shrinks to nothing.
class UIText : public PopupText {
public:
    UIText();
};

}  // namespace pm::game
