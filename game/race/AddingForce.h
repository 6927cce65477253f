#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// A one-off shove when the scene starts (a barrel knocked over): the rigid body on this object gets a
// force and a torque along the world's forward axis, scaled by the frame's time, so a longer first
// frame pushes harder.
class AddingForce final : public Behaviour {
protected:
    void OnSceneStart() override;
};

}  // namespace pm::game
