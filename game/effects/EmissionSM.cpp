/*
 * Starts the blink at creation only, so a later enabling does not restart it; the skinned mesh
 * renderer is what it offers.
 */
#include "game/effects/EmissionSM.h"

#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

namespace pm::game {

EmissionSM::EmissionSM() : EmissionGlow("EmissionSM") {}

void EmissionSM::OnCreated() { StartGlow(); }

Renderer* EmissionSM::TakeRenderer() {
    skin = GetObject().GetComponent<SkinnedMeshRenderer>();
    return skin.Get();
}

}  // namespace pm::game
