/*
 * Hands the object's own transform to SetRagdollState with false when the scene starts.
 */
#include "game/race/DisableRagdoll.h"

#include "engine/object/Object.h"
#include "game/race/RagdollState.h"

namespace pm::game {

void DisableRagdoll::OnSceneStart() {
    player = &GetTransform();
    SetRagdollState(*player, false);
}

}  // namespace pm::game
