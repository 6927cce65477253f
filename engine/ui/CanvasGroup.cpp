/*
 * Walks from an object up through its parents and combines the settings of the enabled groups on
 * the way: the switches by AND, alpha by product. With no group the results are true and 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/object/Object.h"

namespace pm::ui {

namespace {
template <class Fn>
void ForEachGroup(const Object& object, Fn&& fn) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (CanvasGroup* g : t->GetObject().GetComponents<CanvasGroup>())
            if (g->Enabled()) fn(*g);
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Object& object) {
    bool ok = true;
    ForEachGroup(object, [&](CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Object& object) {
    bool ok = true;
    ForEachGroup(object, [&](CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

float CanvasGroup::AlphaOf(const Object& object) {
    float a = 1.0f;
    // Nested groups of 0.5 and 0.5 give 0.25.
    ForEachGroup(object, [&](CanvasGroup& g) { a *= g.alpha; });
    return a;
}

}  // namespace pm::ui
