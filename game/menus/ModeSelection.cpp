/*
 * Lets the player choose a mode or go back, then loads the scene that follows. BtnMode locks the
 * choice, shows it on the outlines and starts ChooseThenLoad, which stores the mode after a pause
 * and hands over to the interstitial load. Once isSelected is set, both buttons are ignored until
 * the scene starts again.
 */
#include "game/menus/ModeSelection.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "game/core/Analytics.h"
#include "game/core/EffectSound.h"
#include "game/core/GameManager.h"
#include "game/menus/InterstitialThenLoad.h"
#include "game/menus/MenuOutline.h"
#include "game/menus/MenuStart.h"

namespace pm::game {

void ModeSelection::OnSceneStart() {
    GetEngine().GetTime().SetTimeScale(1);
    isSelected = false;
    RunMenuStartSteps(*this, 2);
}

void ModeSelection::OnApplicationQuit() { Analytics::LogEvent("ModeSelection", "QuitGame", 1); }

void ModeSelection::BtnMode(int num) {
    if (isSelected) return;
    // Tested before any state changes, so a refused number leaves the menu ready for another
    // press. With two outlines, 0 and 3 are refused.
    if (num < 1 || num > static_cast<int>(outlines.size())) {
        Log::Error(fmt::format("BtnMode {}: there are modes 1 (dirt) and 2 (snow) only", num));
        return;
    }
    PlayEffect(msButton);
    isSelected = true;
    levelNum = num;
    // All outlines are emptied first so that just the chosen one fills; num 2 fills outlines[1].
    for (const auto& outline : outlines) ResetOutline(outline);
    FillOutline(outlines[static_cast<size_t>(num - 1)]);
    StartRoutine(ChooseThenLoad());
}

Routine ModeSelection::ChooseThenLoad() {
    // The chosen outline is on show during this pause; GameManager::Mode keeps its old value until
    // it ends.
    co_await Wait(1.2);
    GameManager::Instance().Mode = levelNum;
    StartInterstitialThenLoad(*this, {.loading = loading,
                                      .loadingAd = loadingAd,
                                      .adAfter = 2.0,
                                      .loadAfter = 5.0,
                                      .scene = "2_LevelSelection",
                                      .beforeLoad =
                                          [this] {
                                              // Reads levelNum when it is called, not when it is
                                              // created. BtnMode cannot have changed it by then,
                                              // because isSelected is still set.
                                              Analytics::LogEvent("ModeSelection",
                                                                  levelNum == 1 ? "DirtModeSelected" : "SnowModeSelected", 1);
                                          },
                                      .loaded = KeepLoadIn(bar)});
}

void ModeSelection::BtnBack() {
    if (isSelected || leaving_) return;
    leaving_ = true;
    // The target scene is passed as a function, so isFromMenu is read when that function is
    // called.
    StartLoadingThenLoad(*this, {.click = click,
                                 .loading = loading,
                                 .loadAfter = 1.0,
                                 .scene = [] { return std::string(GameManager::Instance().isFromMenu ? "0_MainMenu"
                                                                                                     : "3_GarageSelection"); },
                                 .loaded = KeepLoadIn(bar)});
}

}  // namespace pm::game
