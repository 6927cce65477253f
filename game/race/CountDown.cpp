/*
 * Shows counts[0] for one second on enabling, through a routine; without that picture it logs an
 * error and starts nothing.
 */
#include "game/race/CountDown.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Object.h"
#include "engine/platform/Log.h"

namespace pm::game {

void CountDown::OnEnabled() {
    _audio = GetObject().GetComponent<AudioSource>();
    if (counts.empty() || !counts[0]) {
        Log::Error(fmt::format("CountDown on \"{}\" has no picture to show", GetObject().Name()));
        return;
    }
    StartRoutine(Flash(counts[0]));
}

Routine CountDown::Flash(Ref<Object> picture) {
    picture->SetActive(true);
    co_await Wait(1.0);
    // The picture may be gone after the wait, so the handle is tested again.
    if (picture) picture->SetActive(false);
}

}  // namespace pm::game
