/*
 * Switches the figure's ragdoll on at scene start, then detaches it and switches it on again each
 * frame while bndaDown is set.
 */
#include "game/race/EnableRagdoll.h"

#include "engine/object/Object.h"
#include "game/race/RagdollState.h"

namespace pm::game {

void EnableRagdoll::OnSceneStart() {
    player = &GetTransform();
    SetRagdollState(*player, true);
}

void EnableRagdoll::Update() {
    if (!bndaDown || !player) return;
    if (player->Parent()) player->SetParent(nullptr);
    SetRagdollState(*player, true);
}

}  // namespace pm::game
