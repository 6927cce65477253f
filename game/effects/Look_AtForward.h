#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm::game {

// A prop that closes in on its target: it moves forward while it keeps facing it.
class Look_AtForward : public Behaviour {
public:
    Ref<Transform> mainTarget;  // set in the scene
    float speed = 3;  // units a second

protected:
    void Update() override;

private:
    bool reported_ = false;
};

}  // namespace pm::game
