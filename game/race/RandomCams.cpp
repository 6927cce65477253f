/*
 * Picks one of three children to show by index; with fewer than three it logs an error and leaves
 * them as they are.
 */
#include "game/race/RandomCams.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "game/effects/EffectRandom.h"

namespace pm::game {

void RandomCams::OnSceneStart() {
    constexpr int kChoices = 3;
    Transform& transform = GetTransform();
    if (transform.ChildCount() < static_cast<size_t>(kChoices)) {
        Log::Error(fmt::format("RandomCams on \"{}\" has {} children; it picks among {}", GetObject().Name(),
                               transform.ChildCount(), kChoices));
        return;
    }
    // All three go off first, so just the picked one ends up on whatever the scene had active.
    for (int i = 0; i < kChoices; ++i) transform.Child(i).GetObject().SetActive(false);
    r = RandomIndex(kChoices);
    transform.Child(r).GetObject().SetActive(true);
}

}  // namespace pm::game
