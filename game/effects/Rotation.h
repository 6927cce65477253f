#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A badge that spins: tilted 5 degrees, it turns three times about the vertical every 0.8 s.
class Rotation : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace pm::game
