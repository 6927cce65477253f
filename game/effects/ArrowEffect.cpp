/*
 * Starts an endless linear scale tween on x alone, paced by a speed rather than a duration.
 */
#include "game/effects/ArrowEffect.h"

#include "engine/object/Object.h"
#include "packages/tween/TweenTable.h"

namespace pm::game {

void ArrowEffect::OnCreated() {
    tween::ScaleTo(GetObject(), {{"x", 0.98}, {"speed", 0.1}, {"easetype", "linear"}, {"looptype", "pingpong"}});
}

}  // namespace pm::game
