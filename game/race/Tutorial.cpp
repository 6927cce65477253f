/*
 * Polls each frame, but acts only in level 1 while the tutorial flag is 0, and then sets that flag
 * itself. The tweens are chained by callbacks: the end of a pop-up calls ScaleZero, and the end of
 * a shrink calls Ready, which lifts the touch blocker put up at the start.
 */
#include "game/race/Tutorial.h"

#include "engine/object/Object.h"
#include "game/core/_PlayerPrefs.h"
#include "game/race/GamePlayScript.h"
#include "packages/tween/TweenTable.h"

namespace pm::game {
namespace {

void ShowTouchBlocker(bool shown) {
    if (GamePlayScript::Static && GamePlayScript::Static->zeroAlpha) GamePlayScript::Static->zeroAlpha->SetActive(shown);
}

}  // namespace

void Tutorial::Update() {
    if (_PlayerPrefs::GetCurrentLevelNumber() != 1 || _PlayerPrefs::GetTutorial() != 0) return;
    ShowTouchBlocker(true);
    for (const Ref<Object>& tag : tags) {
        if (!tag) continue;
        auto done = [this] { ScaleZero(); };
        tween::ScaleTo(*tag, {{"x", 1}, {"y", 1}, {"time", 0.5}, {"delay", 1}, {"easetype", "linear"},
                              {"oncomplete", done}, {"oncompleteowner", this}});
    }
    // Set as soon as the tweens are requested, not when they end; otherwise the next frame would
    // request them all again.
    _PlayerPrefs::SetTutorial(1);
}

void Tutorial::ScaleZero() {
    for (const Ref<Object>& tag : tags) {
        if (!tag) continue;
        auto done = [this] { Ready(); };
        tween::ScaleTo(*tag, {{"x", 0}, {"y", 0}, {"time", 0.5}, {"delay", 6}, {"easetype", "linear"},
                              {"oncomplete", done}, {"oncompleteowner", this}});
    }
}

void Tutorial::Ready() { ShowTouchBlocker(false); }

}  // namespace pm::game
