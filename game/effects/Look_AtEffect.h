#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm::game {

// A prop that circles its target like Look_At, at a speed set in the scene.
class Look_AtEffect : public Behaviour {
public:
    Ref<Transform> mainTarget;  // set in the scene
    float rightSpeed = 0;  // set in the scene: units a second

protected:
    void Update() override;

private:
    bool reported_ = false;
};

}  // namespace pm::game
