/*
 * Drives the fill effect of a menu outline through its animator. Both functions look the animator
 * up with AnimatorOf, so a null reference is skipped silently and an outline without an animator
 * costs an error line, not a crash.
 */
#include "game/menus/MenuOutline.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"

namespace pm::game {

namespace {
anim::Animator* AnimatorOf(const Ref<ui::Image>& outline) {
    if (!outline) return nullptr;
    auto* animator = outline->GetObject().GetComponent<anim::Animator>();
    if (!animator) Log::Error(fmt::format("The outline \"{}\" has no animator", outline->GetObject().Name()));
    return animator;
}
}  // namespace

void ResetOutline(const Ref<ui::Image>& outline) {
    if (!outline) return;
    // Zeroed directly as well, so the outline empties even when it has no animator.
    outline->fillAmount = 0;
    if (auto* animator = AnimatorOf(outline)) animator->Play(kOutlineIdle);
}

void FillOutline(const Ref<ui::Image>& outline) {
    if (auto* animator = AnimatorOf(outline)) animator->Play(kOutlineFilling);
}

}  // namespace pm::game
