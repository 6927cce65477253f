#pragma once
#include <glm/glm.hpp>

#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm {
class Behaviour;
}

namespace pm::game {

// One frame of the props that keep facing a target: move `unitsPerSecond` of the frame's game time
// along the object's own `localAxis`, then turn to face `target`. Moving sideways while facing the
// target circles it. Without a target, nothing moves, and one error line (while `reported` is false)
// names the behaviour and its object.
void MoveThenFace(Behaviour& self, const char* behaviourName, const Ref<Transform>& target, glm::vec3 localAxis,
                  float unitsPerSecond, bool& reported);

}  // namespace pm::game
