/*
 * Starts an endless linear swing of the button about z.
 */
#include "game/effects/ButtonEffect.h"

#include "engine/object/Object.h"
#include "packages/tween/TweenTable.h"

namespace pm::game {

void ButtonEffect::OnCreated() {
    // Tilted before the tween starts, so an upright button swings from 5 to -5 rather than from 0
    // to -5.
    GetTransform().Rotate({0, 0, 5}, Space::Self);
    tween::RotateTo(GetObject(), {{"z", -5}, {"speed", 45}, {"easetype", "linear"}, {"looptype", "pingpong"}});
}

}  // namespace pm::game
