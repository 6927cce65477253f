/*
 * Runs the shared endless bob as a ping-pong move tween.
 */
#include "game/effects/ArrowBob.h"

#include "packages/tween/Tween.h"

namespace pm::game {

void StartArrowBob(Transform& arrow, glm::vec2 offset) {
    const glm::vec3 at = arrow.Position();
    // An arrow at (1, 2, 0) with offset (0, -0.2) swings between y 2 and y 1.8.
    tween::Move(arrow, {at.x + offset.x, at.y + offset.y, 0.0f}, 0.5f)
        .SetEase(tween::Ease::OutSine)
        .SetLoops(-1, tween::LoopType::PingPong);
}

}  // namespace pm::game
