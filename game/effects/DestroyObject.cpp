/*
 * Starts a routine that waits, then has the engine destroy the object; a time that CheckSeconds
 * rejects leaves it in place.
 */
#include "game/effects/DestroyObject.h"

#include "engine/object/Engine.h"
#include "game/effects/EffectChecks.h"

namespace pm::game {

void DestroyObject::OnCreated() {
    if (CheckSeconds(*this, "DestroyObject", "time", time)) StartRoutine(DestroyLater());
}

Routine DestroyObject::DestroyLater() {
    co_await Wait(time);
    GetEngine().Destroy(GetObject());
}

}  // namespace pm::game
