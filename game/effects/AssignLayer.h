#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// Puts its object on a layer when the object is first shown.
class AssignLayer : public Behaviour {
public:
    static constexpr int kLayers = 32;  // what a camera's culling mask can tell apart

    int layer = 0;  // set in the scene: 0 .. 31

protected:
    void OnCreated() override;
};

}  // namespace pm::game
