/*
 * Steps along local x at `rightSpeed` each frame, then turns to `mainTarget`.
 */
#include "game/effects/Look_AtEffect.h"

#include "game/effects/FaceTarget.h"

namespace pm::game {

void Look_AtEffect::Update() {
    MoveThenFace(*this, "Look_AtEffect", mainTarget, glm::vec3(1, 0, 0), rightSpeed, reported_);
}

}  // namespace pm::game
