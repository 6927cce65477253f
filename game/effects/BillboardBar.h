#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Camera;
}

namespace pm::game {

// A world-space bar (a name over a rider) that always faces the way the camera looks. Without a
// usable camera it takes the scene's main camera, and gives it to the canvas on its object as the
// canvas's world camera; it tries again each frame until there is one.
class BillboardBar : public Behaviour {
public:
    Ref<Camera> m_Camera;  // set in the scene, or found

protected:
    void Update() override;
};

}  // namespace pm::game
