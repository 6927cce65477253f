/*
 * Passes PopupText the showing time after which it hides the object.
 */
#include "game/effects/ScaleIt.h"

namespace pm::game {

ScaleIt::ScaleIt() : PopupText(kShowSeconds) {}

}  // namespace pm::game
