#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace pm::game {

// An object that turns toward the pointer: toward the point of the ray from the main camera through
// the pointer that lies half as far from the camera as the object does. The pointer is the mouse, or
// the first finger on a touch screen, where it was last seen; until one has been seen, and without a
// main camera, the object holds still.
class MouseLookAt final : public Behaviour {
protected:
    void Update() override;

private:
    std::optional<glm::vec2> pointer_;
};

}  // namespace pm::game
