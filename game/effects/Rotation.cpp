/*
 * Tilts the object about its local z once, then starts an endless tween on the y axis.
 */
#include "game/effects/Rotation.h"

#include "engine/object/Object.h"
#include "packages/tween/Tween.h"

namespace pm::game {

void Rotation::OnCreated() {
    GetTransform().Rotate({0, 0, 5}, Space::Self);
    // 1080 is three whole turns, so each restart meets the same heading without a jump.
    tween::Rotate(GetTransform(), {0.0f, -1080.0f, 0.0f}, 0.8f)
        .SetAxes(tween::Axes::Y)
        .SetLoops(-1, tween::LoopType::Restart);
}

}  // namespace pm::game
