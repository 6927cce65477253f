#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm::game {

// A camera (or any object) that circles its target: each frame it slides to its own left and turns
// to face the target again. Without a target it stays put.
class RotateAroundTarget final : public Behaviour {
public:
    Ref<Transform> target;
    float speed = 3;  // units a second

protected:
    void Update() override;
};

}  // namespace pm::game
