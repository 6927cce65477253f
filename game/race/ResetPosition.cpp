/*
 * Writes the configured local position on enable or disable, each behind its own flag; rotation
 * and scale stay untouched.
 */
#include "game/race/ResetPosition.h"

#include "engine/object/Object.h"

namespace pm::game {

void ResetPosition::OnEnabled() {
    if (resetOnEnable) Reset();
}

void ResetPosition::OnDisabled() {
    if (resetOnDisable) Reset();
}

void ResetPosition::Reset() { GetTransform().SetLocalPosition({xValue, yValue, zValue}); }

}  // namespace pm::game
