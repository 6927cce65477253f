#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// An arrow that breathes: its width narrows to 98% and back, slowly, for ever.
class ArrowEffect : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace pm::game
