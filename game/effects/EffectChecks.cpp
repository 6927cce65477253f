/*
 * Vets a delay before a routine waits on it, logging the ones that are refused.
 */
#include "game/effects/EffectChecks.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/platform/Log.h"

namespace pm::game {

bool CheckSeconds(const Behaviour& behaviour, std::string_view behaviourName, std::string_view field, float seconds) {
    // Infinity would pass the comparison alone, so isfinite is needed too; NaN fails both, and 0
    // is accepted.
    if (std::isfinite(seconds) && seconds >= 0) return true;
    Log::Error(fmt::format("{} on \"{}\": {} {} is not a number of seconds of 0 or more; it does nothing",
                           behaviourName, behaviour.GetObject().Name(), field, seconds));
    return false;
}

}  // namespace pm::game
