#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A button that wobbles between +5 and -5 degrees about its face, for ever.
class ButtonEffect : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace pm::game
