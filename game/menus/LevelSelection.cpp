/*
 * Shows the level grid of the current mode and takes the player from a chosen level to its race.
 * Scene start fills in missing progress, hides the locks of open levels, then scrolls to and
 * highlights the stored current level. A tap moves the highlight and goes straight on to the start
 * step, which checks the level against the open count, stores it and hands over to the delayed ad
 * and load. Each mode has its own stored values, locks, outlines and scroll view.
 */
#include "game/menus/LevelSelection.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScrollView.h"
#include "game/core/Analytics.h"
#include "game/core/EffectSound.h"
#include "game/core/GameManager.h"
#include "game/core/_PlayerPrefs.h"
#include "game/menus/InterstitialThenLoad.h"
#include "game/menus/MenuOutline.h"
#include "game/menus/MenuStart.h"

namespace pm::game {

namespace {
// An outline index for a level number from the store, which may hold anything.
size_t IndexOf(int level) { return static_cast<size_t>(std::clamp(level, 1, LevelSelection::kLevelsPerMode) - 1); }
}  // namespace

// Numbers below 1 also give the first page and those above 12 the last, so a stray stored value
// still yields a valid page. Level 7, for example, gives page 2.
int LevelSelection::StartingPageFor(int n) {
    if (n <= 3) return 0;
    if (n <= 6) return 1;
    if (n <= 9) return 2;
    return 3;
}

// Any mode value other than 1 is treated as snow.
bool LevelSelection::Dirt() const { return GameManager::Instance().Mode == 1; }

std::array<Ref<ui::Image>, LevelSelection::kLevelsPerMode>& LevelSelection::ModeOutlines() {
    return Dirt() ? outlines : outlinesSnow;
}

int LevelSelection::OpenCount() const {
    return Dirt() ? _PlayerPrefs::GetLevelNumber() : _PlayerPrefs::GetLevelNumberSnow();
}

void LevelSelection::OnSceneStart() {
    GetEngine().GetTime().SetTimeScale(1);
    isSelected = false;
    RunMenuStartSteps(*this, 3);

    // A stored 0 becomes 1 for both modes, whichever is showing, so that level 1 is open and can
    // be highlighted.
    if (_PlayerPrefs::GetLevelNumber() == 0) _PlayerPrefs::SetLevelNumber(1);
    if (_PlayerPrefs::GetCurrentLevelNumber() == 0) _PlayerPrefs::SetCurrentLevelNumber(1);
    if (_PlayerPrefs::GetLevelNumberSnow() == 0) _PlayerPrefs::SetLevelNumberSnow(1);
    if (_PlayerPrefs::GetCurrentLevelNumberSnow() == 0) _PlayerPrefs::SetCurrentLevelNumberSnow(1);

    const bool dirt = Dirt();
    const size_t grid = dirt ? 0 : 1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]) levels[i]->SetActive(i == grid);
    auto& modeLocks = dirt ? locks : locksSnow;
    // The count comes from the store and is used as an array bound, hence the clamp. With 5 open,
    // locks 0 to 4 are hidden and the rest stay as the scene set them.
    const int open = std::clamp(OpenCount(), 0, kLevelsPerMode);
    for (int i = 0; i < open; ++i)
        if (modeLocks[static_cast<size_t>(i)]) modeLocks[static_cast<size_t>(i)]->SetActive(false);
    levelNum = dirt ? _PlayerPrefs::GetCurrentLevelNumber() : _PlayerPrefs::GetCurrentLevelNumberSnow();
    if (auto& view = dirt ? levelsDirt : levelSnow) {
        view->startingPage = StartingPageFor(levelNum);
        view->SetPage(view->startingPage, false);
    }
    // All outlines of the mode are reset first, so that only the chosen one ends up filled.
    for (const auto& outline : ModeOutlines()) ResetOutline(outline);
    FillOutline(ModeOutlines()[IndexOf(levelNum)]);
}

void LevelSelection::OnApplicationQuit() { Analytics::LogEvent("LevelsSelection", "QuitGame", 1); }

void LevelSelection::BtnLevel(int num) {
    if (num < 1 || num > kLevelsPerMode) {
        Log::Error(fmt::format("BtnLevel {}: the levels are numbered 1 to {}", num, kLevelsPerMode));
        return;
    }
    PlayEffect(lsTap);
    // The highlight moves before the lock check in BtnStart, so tapping a locked level highlights
    // it without starting it.
    levelNum = num;
    for (const auto& outline : ModeOutlines()) ResetOutline(outline);
    FillOutline(ModeOutlines()[IndexOf(num)]);
    BtnStart();
}

void LevelSelection::BtnStart() {
    // Once a level is on its way, a second one would load a second race over it.
    if (isSelected) return;
    // Levels open in order from 1, so one comparison is enough: with 5 open, level 5 starts and
    // level 6 stops here. Returning before isSelected is set leaves the menu usable.
    if (levelNum > OpenCount()) return;  // locked
    isSelected = true;
    if (Dirt())
        _PlayerPrefs::SetCurrentLevelNumber(levelNum);
    else
        _PlayerPrefs::SetCurrentLevelNumberSnow(levelNum);
    const bool dirt = Dirt();
    StartInterstitialThenLoad(*this, {.loading = loading,
                                      .loadingAd = loadingAd,
                                      .adAfter = 2.0,
                                      .loadAfter = 5.0,
                                      .scene = dirt ? "GameplayDirt" : "GameplaySnow",
                                      .beforeLoad =
                                          [dirt] {
                                              // Runs when the five-second wait ends, just before
                                              // the load is requested. The mode is captured by
                                              // value because BtnStart has long returned by then.
                                              Analytics::LogEvent("LevelsSelection",
                                                                  dirt ? "DirtModeLevelsClicked" : "SnowModeLevelsClicked", 1);
                                          },
                                      .loaded = KeepLoadIn(bar)});
}

void LevelSelection::BtnBack() {
    // A level already on its way blocks going back, as does an earlier back press.
    if (isSelected || leaving_) return;
    leaving_ = true;
    StartLoadingThenLoad(*this, {.click = click,
                                 .loading = loading,
                                 .loadAfter = 1.0,
                                 .scene = [] { return std::string("1_ModeSelection"); },
                                 .loaded = KeepLoadIn(bar)});
}

}  // namespace pm::game
