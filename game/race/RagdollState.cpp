/*
 * Switches a figure between posed and ragdoll in two walks of its hierarchy, bodies first and then
 * colliders; kinematic is the inverse of `active`.
 */
#include "game/race/RagdollState.h"

#include "engine/object/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pm::game {

void SetRagdollState(Transform& player, bool active) {
    const Object& figure = player.GetObject();
    for (Rigidbody* body : figure.GetComponentsInChildren<Rigidbody>(true)) body->SetKinematic(!active);
    for (Collider* collider : figure.GetComponentsInChildren<Collider>(true)) collider->SetEnabled(active);
}

}  // namespace pm::game
