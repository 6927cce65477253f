/*
 * The tween's end point is the local position held at the moment of enabling plus `direction_`
 * times `targetValue`.
 */
#include "game/race/SlidingCamera.h"

#include "engine/object/Object.h"
#include "packages/tween/Tween.h"

namespace pm::game {

void SlidingCamera::OnEnabled() {
    Transform& transform = GetTransform();
    tween::MoveLocal(transform, transform.LocalPosition() + direction_ * targetValue, time).SetEase(tween::Ease::Linear);
}

}  // namespace pm::game
