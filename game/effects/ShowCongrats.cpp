/*
 * Passes PopupText the showing time after which it hides the object.
 */
#include "game/effects/ShowCongrats.h"

namespace pm::game {

ShowCongrats::ShowCongrats() : PopupText(kShowSeconds) {}

}  // namespace pm::game
