/*
 * Steps along local z each frame, then turns to `mainTarget`, which closes the distance.
 */
#include "game/effects/Look_AtForward.h"

#include "game/effects/FaceTarget.h"

namespace pm::game {

void Look_AtForward::Update() {
    MoveThenFace(*this, "Look_AtForward", mainTarget, glm::vec3(0, 0, 1), speed, reported_);
}

}  // namespace pm::game
