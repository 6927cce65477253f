/*
 * Acts on the first trigger entry by an object tagged "Player"; `once` makes later entries return
 * before the board or the collider is touched.
 */
#include "game/race/StartLine.h"

#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"

namespace pm::game {

void StartLine::OnTriggerEnter(Collider& other) {
    if (other.GetObject().Tag() != "Player" || once) return;
    once = true;
    if (board) board->GetTransform().SetLocalEulerAngles({0, 180, 0});
    if (auto* gate = GetObject().GetComponent<BoxCollider>()) gate->SetEnabled(false);
}

}  // namespace pm::game
