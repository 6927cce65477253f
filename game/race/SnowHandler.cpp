/*
 * Checks the four time bounds once at scene start, then runs one endless routine that alternates
 * random waits with showing and hiding `snow`. The instances share a single random stream, so
 * SeedSnow has to run before the first draw for a race's weather to repeat.
 */
#include "game/race/SnowHandler.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "game/race/RaceRandom.h"

namespace pm::game {
namespace {

// A function-local static, so the stream exists on first use, whether that is seeding or drawing.
RaceRandom& Snowfalls() {
    static RaceRandom stream;
    return stream;
}

}  // namespace

void SnowHandler::SeedSnow(std::uint32_t seed) { Snowfalls().Seed(seed); }

void SnowHandler::OnSceneStart() {
    const std::pair<const char*, float> times[] = {{"enableMinTime", enableMinTime},
                                                   {"enableMaxTime", enableMaxTime},
                                                   {"disableMinTime", disableMinTime},
                                                   {"disableMaxTime", disableMaxTime}};
    // One bad bound, NaN and infinity included, is enough to leave the routine unstarted.
    for (const auto& [field, seconds] : times)
        if (!std::isfinite(seconds) || seconds < 0) {
            Log::Error(fmt::format("SnowHandler on \"{}\": {} is {}, not a time in seconds; the weather stays as it is",
                                   GetObject().Name(), field, seconds));
            return;
        }
    StartRoutine(Weather());
}

Routine SnowHandler::Weather() {
    for (;;) {
        co_await Wait(Snowfalls().Range(enableMinTime, enableMaxTime));
        if (snow) snow->SetActive(true);
        co_await Wait(Snowfalls().Range(disableMinTime, disableMaxTime));
        if (snow) snow->SetActive(false);
    }
}

}  // namespace pm::game
