#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm::game {

// A figure whose ragdoll is on from the scene's start (bodies dynamic, colliders on). While
// `bndaDown` is set the figure falls: each frame it is let go of its parent and its ragdoll switched
// on again. Goes on the figure's object.
class EnableRagdoll final : public Behaviour {
public:
    bool bndaDown = false;
    Ref<Transform> player;  // its own transform, taken when the scene starts

protected:
    void OnSceneStart() override;
    void Update() override;
};

}  // namespace pm::game
