#pragma once
#include "game/effects/PopupText.h"

namespace pm::game {

// A pop-up text shown for 3 s each time: then it hides itself. Hidden, it shrinks to nothing.
class ScaleIt : public PopupText {
public:
    static constexpr float kShowSeconds = 3.0f;
    using PopupText::FalseThis;
    ScaleIt();
};

}  // namespace pm::game
