/*
 * Starts the shared blink at every enabling; the renderer it offers is the object's mesh renderer,
 * kept in `skin`.
 */
#include "game/effects/EmissionM.h"

#include "engine/object/Object.h"
#include "engine/render/Renderer.h"

namespace pm::game {

EmissionM::EmissionM() : EmissionGlow("EmissionM") {}

void EmissionM::OnEnabled() { StartGlow(); }

Renderer* EmissionM::TakeRenderer() {
    skin = GetObject().GetComponent<MeshRenderer>();
    return skin.Get();
}

}  // namespace pm::game
