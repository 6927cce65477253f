/*
 * Runs one fade at a time over the overlay's canvas group and makes the current instance reachable
 * through a static pointer. Both entry points set the starting alpha at once, stop the routine
 * held in running_ and start a new one, which writes the alpha from elapsed game time until the
 * end value is reached.
 */
#include "game/menus/FadeScript.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace pm::game {

FadeScript* FadeScript::Static = nullptr;

void FadeScript::OnCreated() { Static = this; }

void FadeScript::OnDestroyed() {
    // The check keeps a newer instance registered when an older one is destroyed after it.
    if (Static == this) Static = nullptr;
}

void FadeScript::FadeIn() {
    if (!fadeImg) return Log::Error("FadeScript has no overlay (fadeImg) to fade in");
    fadeImg->blocksRaycasts = true;
    fadeImg->alpha = 0;
    // A fade started over a running one takes over: two would fight over the alpha.
    StopRoutine(running_);
    running_ = StartRoutine(FadeCanvasGroup(fadeImg, 0, 1, kFadeSeconds));
}

void FadeScript::FadeOut() {
    if (!fadeImg) return Log::Error("FadeScript has no overlay (fadeImg) to fade out");
    if (auto* image = fadeImg->GetObject().GetComponent<ui::Image>()) image->SetEnabled(true);
    fadeImg->alpha = 1;
    StopRoutine(running_);
    running_ = StartRoutine(FadeCanvasGroup(fadeImg, 1, 0, kFadeSeconds));
}

Routine FadeScript::FadeCanvasGroup(Ref<ui::CanvasGroup> cg, float start, float end, float lerpTime) {
    const double startedAt = GetEngine().GetTime().GameTime();
    while (true) {
        co_await WaitEndOfFrame();
        if (!cg) co_return;
        const double elapsed = GetEngine().GetTime().GameTime() - startedAt;
        // A lerpTime of zero or less jumps straight to the end value. Otherwise 0.125 s into a 0.5
        // s fade gives 0.25, so a fade from 1 to 0 stands at alpha 0.75.
        const float fraction = lerpTime > 0 ? std::min(1.0f, static_cast<float>(elapsed / lerpTime)) : 1.0f;
        cg->alpha = start + (end - start) * fraction;
        if (fraction >= 1) break;
        co_await WaitNextFrame();
    }
    cg->blocksRaycasts = false;
}

}  // namespace pm::game
