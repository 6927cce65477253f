#pragma once
#include "engine/object/Behaviour.h"

namespace pm::game {

// An arrow that bobs to the right and back by 0.2 world units. It shows where its transform stands
// (a sprite, a mesh or a world-space canvas), on the world plane z = 0.
class LeftArrowEffect : public Behaviour {
protected:
    void OnCreated() override;
};

}  // namespace pm::game
