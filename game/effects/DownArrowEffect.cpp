/*
 * Bobs the arrow 0.2 units down and back through the shared StartArrowBob.
 */
#include "game/effects/DownArrowEffect.h"

#include "engine/object/Object.h"
#include "game/effects/ArrowBob.h"

namespace pm::game {

void DownArrowEffect::OnCreated() { StartArrowBob(GetTransform(), {0.0f, -0.2f}); }

}  // namespace pm::game
