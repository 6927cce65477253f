#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A text shown when something opens; the scene's animation or a control hides it.
class UnlockText : public Behaviour {
public:
    // Deactivates the object.
    void FalseThis();
};

}  // namespace pm::game
