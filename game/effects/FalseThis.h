#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Hides its object 8 s of game time after it is first shown.
class FalseThis : public Behaviour {
public:
    static constexpr float kDelaySeconds = 8.0f;

    // Deactivates the object.
    void False();

protected:
    void OnCreated() override;
};

}  // namespace pm::game
