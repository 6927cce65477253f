#pragma once
#include "engine/object/Handle.h"
#include "game/effects/EmissionGlow.h"

namespace pm {
class SkinnedMeshRenderer;
}

namespace pm::game {

// The blinking glow of a figure, started once when its object is first shown: hiding the object
// ends it for good.
class EmissionSM : public EmissionGlow {
public:
    Ref<SkinnedMeshRenderer> skin;  // found on the own object

    EmissionSM();

protected:
    void OnCreated() override;
    Renderer* TakeRenderer() override;
};

}  // namespace pm::game
