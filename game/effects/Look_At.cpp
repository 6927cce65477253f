/*
 * Steps along local x each frame, then turns to `mainTarget`.
 */
#include "game/effects/Look_At.h"

#include "game/effects/FaceTarget.h"

namespace pm::game {

void Look_At::Update() { MoveThenFace(*this, "Look_At", mainTarget, glm::vec3(1, 0, 0), speed, reported_); }

}  // namespace pm::game
