/*
 * Deactivates its object when called, and starts nothing by itself.
 */
#include "game/effects/UnlockText.h"

#include "engine/object/Object.h"

namespace pm::game {

void UnlockText::FalseThis() { GetObject().SetActive(false); }

}  // namespace pm::game
