/*
 * Starts an endless scale tween at creation, half a second each way; limited to XY, it leaves the
 * z scale alone despite the 0.
 */
#include "game/effects/ScaleBtnEffect.h"

#include "engine/object/Object.h"
#include "packages/tween/Tween.h"

namespace pm::game {

void ScaleBtnEffect::OnCreated() {
    tween::Scale(GetTransform(), {1.1f, 1.1f, 0.0f}, 0.5f)
        .SetAxes(tween::Axes::XY)
        .SetEase(tween::Ease::OutElastic)
        .SetLoops(-1, tween::LoopType::PingPong);
}

}  // namespace pm::game
