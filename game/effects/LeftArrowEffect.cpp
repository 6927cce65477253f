/*
 * Starts the shared arrow bob once, at creation, with 0.2 along x.
 */
#include "game/effects/LeftArrowEffect.h"

#include "engine/object/Object.h"
#include "game/effects/ArrowBob.h"

namespace pm::game {

void LeftArrowEffect::OnCreated() { StartArrowBob(GetTransform(), {0.2f, 0.0f}); }

}  // namespace pm::game
