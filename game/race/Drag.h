#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/platform/Input.h"

namespace pm::game {

// Lets a finger or the mouse drag its object by the object's collider, seen through the main camera;
// let go, the object springs back to where it stood when its scene started. Others subscribe to the
// three events to hear a press, each move and the release.
class Drag final : public Behaviour {
public:
    glm::vec3 screenPoint{0.0f};  // the pointer's depth in front of the camera (z); stays 0
    glm::vec3 offset{0.0f};       // from the point under the pointer to the object, taken at the press
    std::vector<std::function<void()>> ActionDownEvent, ActionMoveEvent, ActionUpEvent;
    glm::vec2 startingPosition{0.0f};  // local x and y when the scene started

protected:
    void OnSceneStart() override;
    void Update() override;

private:
    // The world point under a screen point, at the depth of `screenPoint`; nullopt without a camera.
    bool WorldPointUnder(glm::vec2 screen, glm::vec3& world) const;
    bool HitsOwnCollider(glm::vec2 screen) const;
    static void Fire(const std::vector<std::function<void()>>& event);

    PointerId held_ = -1;  // the pointer dragging the object, or -1
};

}  // namespace pm::game
