/*
 * Lets the player pick an opened level and starts the race on it. Scene start fills in stored
 * values that are 0 and takes the locks off, OnButtonClick keeps a choice in `playIt`, and
 * PlayButton tests that choice again, stores it and begins the background load. `btnPress` is the
 * latch they share: once it is set, taps, a second Play and both ways back have no effect.
 */
#include "game/flow2d/LevelController.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/store/Store.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"

namespace pm::game {
namespace {

using namespace keys::flow2d;

void SetActive(const Ref<Object>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// The clamp keeps the loops below inside the ten-element arrays: a stored 12 gives 10, a negative
// value gives 0.
int LevelController::OpenLevels() const { return std::clamp(Prefs().GetInt(kLevel), 0, kLevels); }

void LevelController::OnSceneStart() {
    Engine& engine = GetEngine();
    engine.Service<AudioListener>()->SetPaused(false);
    engine.GetTime().SetTimeScale(1);
    if (Object* music = engine.Find("BgSound"))
        if (auto* source = music->GetComponent<AudioSource>()) source->SetVolume(1);

    // A stored 0 becomes 1 before the loop below reads it, so the first level loses its lock on
    // the very first visit.
    if (Prefs().GetInt(kLevel) == 0) Prefs().SetInt(kLevel, 1);
    if (Prefs().GetInt(kLevelConditions) == 0) Prefs().SetInt(kLevelConditions, 1);
    btnPress = false;
    for (int level = 1; level <= OpenLevels(); ++level) SetActive(levelsLock[level - 1], false);
}

void LevelController::Update() {
    GetEngine().Service<Application>()->SetOrientation(ScreenOrientation::Landscape);
    if (GetEngine().Service<Input>()->KeyHeld(Key::Escape) && !btnPress) GetEngine().LoadScene("bikeselection");
}

void LevelController::OnButtonClick(int num) {
    if (num < 1 || num > kLevels) {
        Log::Error(fmt::format("LevelController: OnButtonClick({}) names no level; the buttons are levels 1 to {}", num,
                               kLevels));
        return;
    }
    // With "Level" at 3, a tap on 4 returns here and the earlier choice and highlight stay.
    if (num > Prefs().GetInt(kLevel) || btnPress) return;
    playIt = num;
    for (int level = 1; level <= OpenLevels(); ++level) SetActive(levelsHighliter[level - 1], level == playIt);
}

void LevelController::PlayButton() {
    if (playIt == -1 || playIt > Prefs().GetInt(kLevel) || btnPress) return;
    if (Object* depth = GetEngine().Find("Depth")) depth->SetActive(false);
    // Stored before the load starts, because `play` reads this key when "playscreen" creates it.
    Prefs().SetInt(kLevelConditions, playIt);
    SetActive(loadingMenu, true);
    btnPress = true;
    bar = GetEngine().LoadSceneAsync("playscreen");
}

void LevelController::GotoMenu() {
    if (!btnPress) GetEngine().LoadScene("bikeselection");
}

}  // namespace pm::game
