/*
 * Runs the race start as one timed coroutine each time the object is enabled: three one-second
 * counts, two seconds of the final camera with the fire, then the go picture, when the controls
 * and the computer riders are released. PickCamera moves handles from `cameras` to
 * `newCamerasList`, and the coroutine reads them back from there to hide each one. The sequence
 * ends by switching off its own object.
 */
#include "game/race/StartCutScene.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/effects/EffectRandom.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/GamePlayScript.h"

namespace pm::game {
namespace {

void SetShown(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void StartCutScene::OnEnabled() {
    constexpr size_t kCounts = 4;
    // Sequence reads counts[0] to counts[3] without checks, so a shorter list must stop here.
    if (counts.size() < kCounts) {
        Log::Error(fmt::format("StartCutScene on \"{}\" has {} count pictures; it needs {} (3, 2, 1 and go)",
                               GetObject().Name(), counts.size(), kCounts));
        return;
    }
    StartRoutine(Sequence());
}

void StartCutScene::PickCamera() {
    if (cameras.empty()) {
        Log::Error(fmt::format("StartCutScene on \"{}\" has no fly-by camera left to pick", GetObject().Name()));
        return;
    }
    rand = RandomIndex(static_cast<int>(cameras.size()));
    SetShown(cameras[rand], true);
    newCamerasList.push_back(cameras[rand]);
    cameras.erase(cameras.begin() + rand);
}

Routine StartCutScene::Sequence() {
    // Picks of an earlier enabling stay in the list, so this run counts from its present size:
    // with 3 already there, picked(0) reads entry 3. An index past the end gives an empty handle,
    // which SetShown ignores.
    const size_t firstPick = newCamerasList.size();
    auto picked = [this, firstPick](size_t i) {
        return firstPick + i < newCamerasList.size() ? newCamerasList[firstPick + i] : Ref<Object>();
    };

    SetShown(counts[0], true);
    PickCamera();
    co_await Wait(1.0);
    for (size_t count = 1; count < 3; ++count) {
        SetShown(picked(count - 1), false);
        SetShown(counts[count - 1], false);
        SetShown(counts[count], true);
        PickCamera();
        co_await Wait(1.0);
    }
    SetShown(picked(2), false);
    SetShown(counts[2], false);
    SetShown(finalCamera, true);
    SetShown(fire, true);
    co_await Wait(2.0);

    SetShown(counts[3], true);
    SetShown(fire, false);
    SetShown(finalCamera, false);
    if (GamePlayScript::Static) SetShown(GamePlayScript::Static->mobileControls, true);
    if (AIBikeHandler::Static) AIBikeHandler::Static->StartAI();
    co_await Wait(0.3);

    if (SoundController::Static && SoundController::Static->GameplaySound) {
        AudioSource& music = *SoundController::Static->GameplaySound;
        // With music switched off the track still plays, at volume 0.
        music.SetVolume(GameManager::Instance().isMusic ? 1.0f : 0.0f);
        music.Play();
    }
    co_await Wait(0.7);

    SetShown(counts[3], false);
    GetObject().SetActive(false);
}

}  // namespace pm::game
