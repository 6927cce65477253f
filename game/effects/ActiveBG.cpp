/*
 * Switches the background object on when called; without one it logs an error and changes nothing.
 */
#include "game/effects/ActiveBG.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace pm::game {

void ActiveBG::ActiveBg() {
    if (!bg) return Log::Error(fmt::format("ActiveBG on \"{}\" has no bg to show", GetObject().Name()));
    bg->SetActive(true);
}

}  // namespace pm::game
