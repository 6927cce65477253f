/*
 * Starts a routine that waits, then deactivates the object without destroying it; a time that
 * CheckSeconds rejects leaves it shown.
 */
#include "game/effects/DisableObject.h"

#include "engine/object/Object.h"
#include "game/effects/EffectChecks.h"

namespace pm::game {

void DisableObject::OnCreated() {
    if (CheckSeconds(*this, "DisableObject", "time", time)) StartRoutine(DisableLater());
}

Routine DisableObject::DisableLater() {
    co_await Wait(time);
    GetObject().SetActive(false);
}

}  // namespace pm::game
