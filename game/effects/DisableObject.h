#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Hides its object `time` seconds of game time after the object is first shown.
class DisableObject : public Behaviour {
public:
    float time = 2;

protected:
    void OnCreated() override;

private:
    Routine DisableLater();
};

}  // namespace pm::game
