#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Turns its object about the vertical axis at a steady rate of game time: the garage's show stand.
class StandTurner : public Behaviour {
public:
    float degreesPerSecond = 18.0f;

protected:
    void Update() override;
};

}  // namespace pm::game
