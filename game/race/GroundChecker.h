#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A fail zone below a drop: the player's bike falling into it loses the race, once.
class GroundChecker : public Behaviour {
public:
    bool once = false;

protected:
    void OnSceneStart() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace pm::game
