/*
 * Starts one routine that waits and then shows Target; a waitTime that CheckSeconds rejects starts
 * none.
 */
#include "game/effects/ActiveSS.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/effects/EffectChecks.h"

namespace pm::game {

void ActiveSS::OnCreated() {
    if (CheckSeconds(*this, "ActiveSS", "waitTime", waitTime)) StartRoutine(ShowLater());
}

Routine ActiveSS::ShowLater() {
    co_await Wait(waitTime);
    // Tested after the wait, so the check holds at the moment Target is used.
    if (Target)
        Target->SetActive(true);
    else
        Log::Error(fmt::format("ActiveSS on \"{}\" has no Target to show", GetObject().Name()));
}

}  // namespace pm::game
