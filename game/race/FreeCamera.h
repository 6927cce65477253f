#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"

namespace pm {
class Camera;
}

namespace pm::game {

// A camera to fly around a replayed race with: C switches between it and the race camera; the arrows
// or WASD fly it along where it looks, Q and E down and up, Shift faster; dragging with the mouse
// turns it. It draws over the race camera, which goes on as in the race, so the race is not touched.
// It runs on real time: it flies while the race is paused too.
class FreeCamera final : public Behaviour {
public:
    Ref<Camera> camera;  // its own, on its object; enabled while it flies
    bool flying = false;
    float speed = 25;             // metres per second; four times that with Shift
    float degreesPerPixel = 0.2f;  // turn of a mouse drag

protected:
    void OnCreated() override;
    void Update() override;

private:
    float heading_ = 0, pitch_ = 0;  // degrees
    glm::vec2 dragFrom_{0};          // the mouse's position in the last frame
};

}  // namespace pm::game
