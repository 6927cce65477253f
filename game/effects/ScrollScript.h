#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace pm::game {

// Moves its object steadily in its own space: speed times direction, per axis, each second of game
// time (by default 3 units a second toward its local -x).
class ScrollScript : public Behaviour {
public:
    glm::vec2 speed{3, 0};
    glm::vec2 direction{-1, 0};

protected:
    void Update() override;
};

}  // namespace pm::game
