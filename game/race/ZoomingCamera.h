#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Camera;
}

namespace pm::game {

// A fly-by camera that eases its field of view toward `targetView`: each frame it closes the share
// `time` x frame time of what is left.
class ZoomingCamera : public Behaviour {
public:
    float targetView = 10;  // degrees
    float time = 4;         // share closed per second
    Ref<Camera> cam;        // the camera on the same object, found when enabled

protected:
    void OnEnabled() override;
    void Update() override;
};

}  // namespace pm::game
