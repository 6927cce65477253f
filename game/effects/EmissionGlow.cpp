/*
 * Blinks a material's emission by switching a shader keyword on and off in a routine. StartGlow
 * checks the renderer and both delays first, so the loop starts only with usable values.
 */
#include "game/effects/EmissionGlow.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "game/effects/EffectChecks.h"

namespace pm::game {

void EmissionGlow::StartGlow() {
    Renderer* renderer = TakeRenderer();
    if (!renderer)
        return Log::Error(fmt::format("{} on \"{}\" has no renderer of its kind on its object to glow", name_,
                                      GetObject().Name()));
    if (!CheckSeconds(*this, name_, "firstDelay", firstDelay)) return;
    if (!CheckSeconds(*this, name_, "secondDelay", secondDelay)) return;
    StartRoutine(Glow(renderer));
}

// The keyword is on for firstDelay and off for secondDelay: with 1 and 0.5 it lights at 0, goes
// dark at 1 and lights again at 1.5 seconds.
Routine EmissionGlow::Glow(Ref<Renderer> renderer) {
    while (renderer) {
        renderer->GetMaterial().EnableKeyword(kKeyword);
        co_await Wait(firstDelay);
        // The renderer may go away during a wait, so it is tested after this one here and after
        // the second by the loop condition.
        if (!renderer) break;
        renderer->GetMaterial().DisableKeyword(kKeyword);
        co_await Wait(secondDelay);
    }
}

}  // namespace pm::game
