#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A pop-up text that shrinks to nothing whenever it is hidden, so its showing animation grows it
// from nothing again; with a showing time, it hides itself that long after each showing.
class PopupText : public Behaviour {
protected:
    // Deactivates the object.
    void FalseThis();

    // 0: it stays until something else hides it.
    explicit PopupText(float showSeconds = 0) : showSeconds_(showSeconds) {}
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float showSeconds_;
    DelayedCallId hide_ = 0;
};

}  // namespace pm::game
