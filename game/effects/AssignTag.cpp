/*
 * Copies the configured tag onto the object, with no check of its text.
 */
#include "game/effects/AssignTag.h"

#include "engine/object/Object.h"

namespace pm::game {

void AssignTag::OnCreated() { GetObject().SetTag(tag); }

}  // namespace pm::game
