#pragma once
#include "engine/object/Handle.h"
#include "game/effects/EmissionGlow.h"

namespace pm {
class MeshRenderer;
}

namespace pm::game {

// The blinking glow of a mesh: it starts again each time the object is shown.
class EmissionM : public EmissionGlow {
public:
    Ref<MeshRenderer> skin;  // found on the own object

    EmissionM();

protected:
    void OnEnabled() override;
    Renderer* TakeRenderer() override;
};

}  // namespace pm::game
