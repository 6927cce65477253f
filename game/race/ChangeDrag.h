#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Rigidbody;
}
namespace pm::bike {
class BikePhysics;
}

namespace pm::game {

// Air drag for the player's bike: none on the ground, where the bike model rides it, some in the air
// so that a jump does not carry the bike too far.
class ChangeDrag final : public Behaviour {
public:
    static constexpr float kAirborneDrag = 0.4f;

    Ref<bike::BikePhysics> bikeScript;  // found on this object when the scene starts
    Ref<Rigidbody> rg;                  // found on this object when the scene starts

protected:
    void OnSceneStart() override;
    void Update() override;
};

}  // namespace pm::game
