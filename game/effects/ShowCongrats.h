#pragma once
#include "game/effects/PopupText.h"

namespace pm::game {

// A congratulation shown for 1.5 s each time: then it hides itself. Hidden, it shrinks to nothing.
class ShowCongrats : public PopupText {
public:
    static constexpr float kShowSeconds = 1.5f;
    using PopupText::FalseThis;
    ShowCongrats();
};

}  // namespace pm::game
