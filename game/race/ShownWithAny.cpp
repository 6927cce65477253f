/*
 * ORs the panels' ActiveSelf flags, skipping empty handles, and calls SetActive only when the
 * result differs.
 */
#include "game/race/ShownWithAny.h"

#include "engine/object/Object.h"

namespace pm::game {

void ShownWithAny::LateUpdate() {
    if (!shown) return;
    bool any = false;
    for (const Ref<Object>& panel : panels) any |= panel && panel->ActiveSelf();
    if (shown->ActiveSelf() != any) shown->SetActive(any);
}

}  // namespace pm::game
