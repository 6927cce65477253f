#pragma once

namespace pm {
class Transform;
}

namespace pm::game {

// A figure's ragdoll switched on or off: every rigid body on `player` and below it (inactive objects
// included) becomes kinematic when `active` is false and dynamic when it is true, and every collider
// there is enabled when `active` is true and disabled when it is false.
void SetRagdollState(Transform& player, bool active);

}  // namespace pm::game
