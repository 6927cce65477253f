#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace pm::game {

// A fly-by camera that glides `targetValue` along one local axis over `time` seconds, at an even
// pace, each time it is shown.
class SlidingCamera : public Behaviour {
public:
    float targetValue = 1;  // metres
    float time = 4;         // seconds

protected:
    explicit SlidingCamera(glm::vec3 direction) : direction_(direction) {}
    void OnEnabled() override;

private:
    glm::vec3 direction_;
};

}  // namespace pm::game
