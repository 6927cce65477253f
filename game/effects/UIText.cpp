/*
 * Keeps PopupText's default showing time of 0, so no hiding is scheduled.
 */
#include "game/effects/UIText.h"

namespace pm::game {

UIText::UIText() : PopupText() {}

}  // namespace pm::game
