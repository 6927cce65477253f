#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm::game {

// A figure whose ragdoll is off from the scene's start: its bodies kinematic, its colliders off, so
// the animation alone moves it. Goes on the figure's object.
class DisableRagdoll final : public Behaviour {
public:
    Ref<Transform> player;  // its own transform, taken when the scene starts

protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
