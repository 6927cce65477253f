/*
 * Turns `movement` into an axis and a sign at creation and starts one endless linear tween.
 */
#include "game/effects/LoopRotate.h"

#include "engine/object/Object.h"
#include "packages/tween/TweenTable.h"

namespace pm::game {

void LoopRotate::OnCreated() {
    // Also keeps a negative value from indexing outside kAxisKeys.
    if (movement < 0 || movement > 5) return;
    constexpr double kTurn = 150000;
    constexpr const char* kAxisKeys[3] = {"x", "y", "z"};
    // The remainder picks the axis: 4 gives y toward +150000, 2 gives z toward -150000.
    tween::RotateTo(GetObject(), {{kAxisKeys[movement % 3], movement < 3 ? -kTurn : kTurn},
                                  {"islocal", true},
                                  {"speed", speed},
                                  {"easetype", "linear"},
                                  {"looptype", "restart"}});
}

}  // namespace pm::game
