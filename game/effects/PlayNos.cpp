/*
 * Starts a repeating play call at creation, provided the object has a particle system.
 */
#include "game/effects/PlayNos.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"

namespace pm::game {

void PlayNos::OnCreated() {
    if (!GetObject().GetComponent<ParticleSystem>())
        return Log::Error(fmt::format("PlayNos on \"{}\" has no particle system on its object to play",
                                      GetObject().Name()));
    InvokeRepeating([this] { Play(); }, kFirstSeconds, kEverySeconds);
}

void PlayNos::Play() {
    // Looked up again on each call, so a system removed since creation is skipped instead of being
    // reached through an old pointer.
    if (auto* particles = GetObject().GetComponent<ParticleSystem>()) particles->Play();
}

}  // namespace pm::game
