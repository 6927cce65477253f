#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Removes its object `time` seconds of game time after the object is first shown.
class DestroyObject : public Behaviour {
public:
    float time = 2;

protected:
    void OnCreated() override;

private:
    Routine DestroyLater();
};

}  // namespace pm::game
