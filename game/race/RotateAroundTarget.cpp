#include "game/race/RotateAroundTarget.h"

#include <glm/glm.hpp>

#include "game/effects/FaceTarget.h"

namespace pm::game {

void RotateAroundTarget::Update() {
    if (!target) return;
    bool reported = false;  // never read: with a target there is nothing to report
    MoveThenFace(*this, "RotateAroundTarget", target, glm::vec3(-1, 0, 0), speed, reported);
}

}  // namespace pm::game
