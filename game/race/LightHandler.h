#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A light that swings for ever from the scene's start: it holds 3 s, turns in 1 s, holds 3 s and
// turns back in 1 s. A floodlight on the ground tips up and back by 20° about its own x; a light on
// top of a mast swings 120° about y.
class LightHandler final : public Behaviour {
public:
    enum class lightType { GroundLight = 0, TopLight = 1 };
    lightType rotate = lightType::GroundLight;
    float speed = 0;  // kept with the scene's settings; nothing reads it

protected:
    void OnSceneStart() override;

private:
    // One swing, from the angles the light holds when it begins; `back` is the second of the pair.
    void Swing(bool back);
};

}  // namespace pm::game
