/*
 * Runs the garage: browsing four bikes, buying them with coins, earning coins from a rewarded ad,
 * and leaving for the next or previous scene. `bikeCounter` is the bike on show; the arrows change
 * it, and then ShowBike, RefreshLocks and UpdateArrows redraw everything from it. Locks and coins
 * are read from _PlayerPrefs each time and not cached here. `leaving_` is shared by both exits, so
 * the first one taken wins.
 */
#include "game/menus/BikeSelection.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/Analytics.h"
#include "game/core/EffectSound.h"
#include "game/core/GameManager.h"
#include "game/core/Prefs.h"
#include "game/core/_PlayerPrefs.h"
#include "game/menus/InterstitialThenLoad.h"
#include "game/menus/MenuStart.h"
#include "packages/haptics/HapticsService.h"

namespace pm::game {
namespace {

constexpr float kSparkRate = 30.0f;

// 1 means open. A number that is no bike reads as 0 and so counts as locked.
int LockOf(int bike) {
    switch (bike) {
        case 1: return _PlayerPrefs::GetCar1();
        case 2: return _PlayerPrefs::GetCar2();
        case 3: return _PlayerPrefs::GetCar3();
        case 4: return _PlayerPrefs::GetCar4();
    }
    return 0;
}

void OpenBike(int bike) {
    switch (bike) {
        case 1: _PlayerPrefs::SetCar1(1); break;
        case 2: _PlayerPrefs::SetCar2(1); break;
        case 3: _PlayerPrefs::SetCar3(1); break;
        case 4: _PlayerPrefs::SetCar4(1); break;
    }
}

void SetActive(const Ref<Object>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// The 0 covers bike 1 and unknown numbers; UnlockBike turns both away before it asks for a price,
// so nothing is sold for 0.
int BikeSelection::PriceOf(int bike) {
    switch (bike) {
        case 2: return 500;
        case 3: return 1000;
        case 4: return 2000;
    }
    return 0;
}

bool BikeSelection::BikeOpen(int bike) const { return LockOf(bike) == 1; }

void BikeSelection::OnSceneStart() {
    GetEngine().GetTime().SetTimeScale(1);
    // A valid number has to be in place before the first RefreshLocks, which uses it as an index.
    bikeCounter = 1;
    GameManager::Instance().isFromMenu = false;
    RunMenuStartSteps(*this, 4);

    // Bike 1 costs nothing: it is opened here, ahead of RefreshLocks, which would otherwise show
    // it locked.
    if (_PlayerPrefs::GetCar1() == 0) _PlayerPrefs::SetCar1(1);
    RefreshLocks();

    // The garage reopens on the bike chosen last; the locks follow it, so a locked bike never shows
    // the select button of bike 1.
    bikeCounter = std::clamp(GameManager::Instance().Bike, 1, 4);
    ShowBike(bikeCounter);
    RefreshLocks();
    UpdateArrows();

    // With nothing left to buy, the offer to earn coins and the coin display go away.
    if (BikeOpen(1) && BikeOpen(2) && BikeOpen(3) && BikeOpen(4)) {
        SetActive(watchAd, false);
        SetActive(coins, false);
    }
    StartRoutine(SparkRoutine());
}

void BikeSelection::Update() {
    if (coinsText) coinsText->text = std::to_string(_PlayerPrefs::GetCoins());

    if (sparkParticleSystem) {
        // A step between none and full by five frame times, set afresh each frame (not eased).
        const float t = std::min(5.0f * GetEngine().GetTime().DeltaTime(), 1.0f);
        // At 60 frames a second the step is about 0.083, which gives a rate of 2.5 with `increase`
        // set and 27.5 without. From a frame time of 0.2 s on, the step is 1 and the rates are 30
        // and 0.
        float& rate = emissionModule ? emissionModule->emissionRate : sparkParticleSystem->emissionRate;
        rate = increase ? kSparkRate * t : kSparkRate * (1.0f - t);
    }
}

void BikeSelection::OnApplicationQuit() { Analytics::LogEvent("BikeSelection", "QuitGame", 1); }

void BikeSelection::Vibrate() {
    if (!GameManager::Instance().isVibrate) return;
    GetEngine().Service<haptics::HapticsService>()->MediumImpact();
}

void BikeSelection::ShowBike(int bike) {
    for (int i = 0; i < 4; ++i) {
        SetActive(bikesUI[i], i + 1 == bike);
        SetActive(bikes[i], i + 1 == bike);
    }
}

// Both arrows are switched on first, so leaving either end frees the arrow that was blocked there;
// then the one that would lead past bike 1 or 4 is blocked.
void BikeSelection::UpdateArrows() {
    if (leftBike) leftBike->interactable = true;
    if (rightBike) rightBike->interactable = true;
    if (bikeCounter == 4) {
        if (rightBike) rightBike->interactable = false;
    } else if (bikeCounter == 1) {
        if (leftBike) leftBike->interactable = false;
    }
}

// Clears all overlays, then sets at most one, for the bike on show. The select button is the
// opposite of that overlay. The index holds because the clamp at scene start and the guards of the
// arrows keep `bikeCounter` within 1 to 4.
void BikeSelection::RefreshLocks() {
    for (auto& lock : bikesLock) SetActive(lock, false);
    const bool open = BikeOpen(bikeCounter);
    if (!open) SetActive(bikesLock[bikeCounter - 1], true);
    SetActive(select, open);
}

void BikeSelection::BtnLeft() {
    if (bikeCounter < 2) return;
    PlayEffect(selection);
    // The counter changes before the calls below, since each of them draws from it.
    --bikeCounter;
    Vibrate();
    ShowBike(bikeCounter);
    RefreshLocks();
    UpdateArrows();
}

void BikeSelection::BtnRight() {
    if (bikeCounter >= 4) return;
    PlayEffect(selection);
    ++bikeCounter;
    Vibrate();
    ShowBike(bikeCounter);
    RefreshLocks();
    UpdateArrows();
}

void BikeSelection::BtnItem(int num) {
    if (num < 1 || num > 4) {
        Log::Error(fmt::format("BikeSelection: BtnItem({}) names no panel; the garage has panels 1 to 4", num));
        return;
    }
    PlayEffect(click);
    // Only the panel changes. `bikeCounter` and the model stay, so the locks, the select button
    // and BtnStart still go by the bike on show.
    for (int i = 0; i < 4; ++i) SetActive(bikesUI[i], i + 1 == num);
    RefreshLocks();
}

void BikeSelection::UnlockBike(int id) {
    PlayEffect(click);
    if (id < 2 || id > 4) {
        Log::Error(fmt::format("BikeSelection: UnlockBike({}) names no bike for sale; bikes 2 to 4 are sold", id));
        return;
    }
    // A second tap that lands after the purchase must not take the price again.
    if (BikeOpen(id)) {
        RefreshLocks();
        return;
    }
    const int price = PriceOf(id);
    // Having exactly the price is enough: 500 coins buy bike 2 and leave 0, while 499 bring up the
    // pop-up and take nothing.
    if (_PlayerPrefs::GetCoins() < price) {
        SetActive(notEnoughCoinsPopup, true);
        return;
    }
    _PlayerPrefs::SetCoins(_PlayerPrefs::GetCoins() - price);
    OpenBike(id);
    // Runs after OpenBike so that it reads the new state and swaps the overlay for the select
    // button.
    RefreshLocks();
    SetActive(successPopup, true);
}

void BikeSelection::PurchaseDialogs(int id) {
    if (id == 1)
        SetActive(successPopup, true);
    else
        SetActive(notEnoughCoinsPopup, true);
}

void BikeSelection::BtnOk() {
    PlayEffect(click);
    // One button serves both pop-ups, so both are closed whichever was open.
    RefreshLocks();
    SetActive(successPopup, false);
    SetActive(notEnoughCoinsPopup, false);
}

void BikeSelection::AdConfirmationPopup() {
    PlayEffect(click);
    SetActive(confirmationPopup, true);
}

void BikeSelection::ShowRewardedAd() {
    GetEngine().GetTime().SetTimeScale(1);
    PlayEffect(click);
    // The orchestrator may call back after this scene is gone.
    auto success = Bound([this] { RewardSuccessfull(); });
    auto fail = Bound([this] { RewardFailed(); });
    // Without an orchestrator the request ends in RewardFailed, so the player gets the same answer
    // as after a failed ad.
    if (!MobAdsNetwork::instance) {
        Log::Error("BikeSelection: no ad orchestrator is running, so no rewarded ad can be shown");
        fail();
        return;
    }
    MobAdsNetwork::instance->ShowRewardedAd(success, fail);
}

// The coins are paid by a routine at the end of the frame and not inside the ad's callback; Update
// then shows the new sum.
void BikeSelection::RewardSuccessfull() {
    GetEngine().GetTime().SetTimeScale(1);
    StartRoutine(RewardRoutine());
}

void BikeSelection::RewardFailed() {
    Analytics::LogEvent("BikeSelection", "RewardFailed", 1);
    SetActive(confirmationPopup, false);
    SetActive(noInternetConnection, true);
}

Routine BikeSelection::RewardRoutine() {
    co_await WaitEndOfFrame();
    Analytics::LogEvent("BikeSelection", "RewardGiven", 1);
    _PlayerPrefs::AddCoins(kRewardCoins);
    SetActive(confirmationPopup, false);
}

void BikeSelection::NoAd() {
    PlayEffect(click);
    SetActive(confirmationPopup, false);
}

void BikeSelection::BtnNoAdOk() {
    PlayEffect(click);
    SetActive(noInternetConnection, false);
}

void BikeSelection::BtnStart() {
    // Remembered before the lock test, so a locked bike the player tried is also the one the
    // garage reopens on.
    GameManager::Instance().Bike = bikeCounter;
    if (!BikeOpen(bikeCounter) || leaving_) return;
    // Set once the bike is known to be open, so a tap on a locked bike does not block the way
    // back.
    leaving_ = true;
    if (!bikeKey.empty()) Prefs().SetInt(bikeKey, bikeCounter);
    PlayEffect(click);
    StartInterstitialThenLoad(*this, {.loading = loading,
                                      .loadingAd = loadingAd,
                                      .adAfter = 2.0,
                                      .loadAfter = 5.0,
                                      .scene = startScene,
                                      .beforeLoad =
                                          [] {
                                              // Reads the bike from GameManager and captures
                                              // nothing, so this step does not depend on the
                                              // garage still existing.
                                              Analytics::LogEvent("BikeSelection", "BikeSelected",
                                                                  static_cast<float>(GameManager::Instance().Bike));
                                          },
                                      .loaded =
                                          [this](std::shared_ptr<SceneLoad> load) {
                                              bar = std::move(load);
                                              isOk = true;
                                          }});
}

void BikeSelection::BtnBack() {
    if (leaving_) return;
    leaving_ = true;
    // The way back shows no ad. The scene is passed as a function, so `backScene` is read when the
    // helper asks for it.
    StartLoadingThenLoad(*this, {.click = click,
                                 .loading = loading,
                                 .loadAfter = 2.0,
                                 .scene = [this] { return backScene; },
                                 .loaded = [this](std::shared_ptr<SceneLoad> load) {
                                     bar = std::move(load);
                                     isOk = true;
                                 }});
}

void BikeSelection::ResetBikePosition() {}

// Flips `increase` every 4 s without end; Update turns it into the emission rate. The particle
// system is looked up again in each 8 s round, so a changed `spark` is picked up at the next
// round.
Routine BikeSelection::SparkRoutine() {
    while (true) {
        if (spark) {
            sparkParticleSystem = spark->GetComponent<ParticleSystem>();
            emissionModule = sparkParticleSystem;
        }
        increase = true;
        co_await Wait(4.0);
        increase = false;
        co_await Wait(4.0);
    }
}

}  // namespace pm::game
