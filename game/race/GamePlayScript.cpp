/*
 * Controls a race scene from opening to leaving. The finish and the fail zones call LevelWin or
 * LevelFail, which record the result in GameManager, show a panel and start the ad; a win also
 * pays coins and opens the next level. The buttons pause, resume or leave, and most ask the
 * recorder first and stop if it refuses. Pausing and failing set the time scale to 0, so routines
 * that must run meanwhile wait on real time, and buttons that leave set the scale back to 1.
 */
#include "game/race/GamePlayScript.h"

#include <cstdlib>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/Analytics.h"
#include "game/core/EffectSound.h"
#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/core/_PlayerPrefs.h"
#include "game/race/RaceLevel.h"
#include "game/race/RaceRecorder.h"
#include "game/race/ScreenShotHandler.h"
#include "packages/haptics/HapticsService.h"

namespace pm::game {

GamePlayScript* GamePlayScript::Static = nullptr;

namespace {

constexpr int kWinCoins = 200;
constexpr int kLastLevel = 12;
constexpr int kWinsPerRatePrompt = 3;

void Show(const Ref<Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Digits grouped by thousands, at least two of them: 5 is "05", 1200 is "1,200".
std::string CoinsText(int value) {
    // Widened before abs, as the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 12345 that is at index
        // 2, giving 12,345.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void SetAnimationText(const Ref<ui::Text>& text, int value) {
    if (text) text->text = CoinsText(value);
}

// `when` only completes the error message; it does not affect which ad is shown.
void ShowInterstitial(const char* when) {
    if (MobAdsNetwork::instance)
        MobAdsNetwork::instance->ShowInterstitial();
    else
        Log::Error(std::string("GamePlayScript: no ad orchestrator is running: the interstitial ") + when +
                   " is skipped");
}

// The photo canvas of the result screen: its canvas component, switched while the object stays.
void EnableScreenShotCanvas(bool enabled) {
    if (!ScreenShotHandler::Static || !ScreenShotHandler::Static->ssCanvas) return;
    if (auto* canvas = ScreenShotHandler::Static->ssCanvas->GetComponent<ui::Canvas>()) canvas->SetEnabled(enabled);
}

void HideScreenShotCanvasObject() {
    if (ScreenShotHandler::Static) Show(ScreenShotHandler::Static->ssCanvas, false);
}

}  // namespace

GamePlayScript::~GamePlayScript() {
    // Leaves the pointer alone if another instance has taken it over.
    if (Static == this) Static = nullptr;
}

void GamePlayScript::OnCreated() {
    Static = this;
    // Gives the race normal speed whatever scale was set before, such as the 0 of a pause.
    GetEngine().GetTime().SetTimeScale(1);
    Object* holder = GetEngine().Find("AudioSource");
    AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
    if (source)
        source->SetVolume(0);
    else
        Log::Error("GamePlayScript: the race scene has no object \"AudioSource\" with an audio source to mute");
}

void GamePlayScript::OnSceneStart() {
    Engine& engine = GetEngine();
    GameManager& gm = GameManager::Instance();
    // With sound switched off the listener is left as it is, so opening a race does not unmute the
    // game.
    if (gm.isSound) PauseListener(false);
    engine.Service<Application>()->SetNeverSleep(true);

    if (SoundController* sounds = SoundController::Static) {
        // These sources play on while the listener is paused. The result needs that: AdAfterResult
        // pauses the listener while the win sound and the coin counter may still be running.
        for (Ref<AudioSource> SoundController::*source :
             {&SoundController::GameplaySound, &SoundController::levelWin, &SoundController::levelFail,
              &SoundController::coinsCounter, &SoundController::coinsCounterEnd, &SoundController::finishLine,
              &SoundController::screenshot, &SoundController::riderNames})
            if (const Ref<AudioSource>& s = sounds->*source) s->SetIgnoreListenerPause(true);
    }
    if (click) click->SetIgnoreListenerPause(true);

    Show(countDown, true);
    Analytics::LogLevelStart(LevelNumber());

    // With all four values at 1, bikesUnlock makes LevelWin skip the coins, so the double-coins
    // offer and the coin line are hidden as well.
    if (_PlayerPrefs::GetCar1() == 1 && _PlayerPrefs::GetCar2() == 1 && _PlayerPrefs::GetCar3() == 1 &&
        _PlayerPrefs::GetCar4() == 1) {
        gm.bikesUnlock = true;
        Show(x2Coins, false);
        // Hides the text's parent, which takes the whole line away and not just the number.
        if (finalCoinsText1)
            if (Transform* line = finalCoinsText1->GetObject().GetTransform().Parent()) line->GetObject().SetActive(false);
    }
}

void GamePlayScript::OnApplicationQuit() { Analytics::LogEvent("Gameplay", "QuitGame", 1); }

void GamePlayScript::PauseListener(bool paused) { GetEngine().Service<AudioListener>()->SetPaused(paused); }

void GamePlayScript::SetTimeScale(float scale) { GetEngine().GetTime().SetTimeScale(scale); }

Routine GamePlayScript::InterstitialAfterRealtime(double seconds, const char* when) {
    co_await WaitRealtime(seconds);
    ShowInterstitial(when);
}

void GamePlayScript::BtnPause() {
    // Without a recorder the button works as usual; with one, a refused press changes nothing.
    if (RaceRecorder* log = recorder.Get(); log && !log->Press(ReplayPress::Pause)) return;
    // The click source ignores the listener's pause, so it is still heard after the next line.
    PlayEffect(click);
    PauseListener(true);
    const GameManager& gm = GameManager::Instance();
    if (!gm.gameover && !gm.win) {
        Analytics::LogEvent("GamePlay", "Pause", 1);
        Show(popups[0], true);
        // Waits on real time, because the scale drops to 0 just below and the ad must still come.
        StartRoutine(InterstitialAfterRealtime(0.5, "on pause"));
    }
    SetTimeScale(0);
}

void GamePlayScript::BtnResume() {
    if (RaceRecorder* log = recorder.Get(); log && !log->Press(ReplayPress::Resume)) return;
    SetTimeScale(1);
    // With sound off, the listener stays paused after resuming.
    if (GameManager::Instance().isSound) {
        PauseListener(false);
        PlayEffect(click);
        Analytics::LogEvent("GamePlay", "Resume", 1);
    }
    ColorChangeToOne();
    Show(popups[0], false);
}

void GamePlayScript::BtnSaveReplay() {
    PlayEffect(click);
    RaceRecorder* log = recorder.Get();
    if (!log) return;
    try {
        // Keep may throw. The failure is logged and shown on the label, and the pause panel goes
        // on working.
        log->Keep();
        if (saveReplayLabel) saveReplayLabel->text = "REPLAY SAVED";
    } catch (const std::exception& e) {
        Log::Error(e.what());
        if (saveReplayLabel) saveReplayLabel->text = "NOT SAVED";
    }
}

void GamePlayScript::ColorChangeToOne() {
    if (GameManager::Instance().isSound) PauseListener(false);
    if (canvas) canvas->SetEnabled(true);
}

void GamePlayScript::BtnMenu() {
    // Leaving needs the recorder's consent, and comes first so that a refusal leaves the time
    // scale and panels untouched.
    if (RaceRecorder* log = recorder.Get(); log && !log->Leave()) return;
    SetTimeScale(1);
    PlayEffect(click);
    const bool online = GetEngine().Service<Application>()->InternetReachability() != NetworkReachability::None;
    Show(online ? loadingAd : loading, true);
    HideScreenShotCanvasObject();
    // Both routines count from now: the ad is asked for at 2 seconds and the menu starts loading
    // at 5, leaving 3 seconds between them.
    StartRoutine(InterstitialAfterRealtime(2.0, "before the main menu"));
    StartRoutine(LoadMainMenu());
}

Routine GamePlayScript::LoadMainMenu() {
    co_await WaitRealtime(5.0);
    Analytics::LogEvent("GamePlay", "MovedToMainMenuFromGameplay", 1);
    bar = GetEngine().LoadSceneAsync("0_MainMenu");
}

void GamePlayScript::BtnReplay() {
    LeaveForReload();
}

void GamePlayScript::BtnNextLevel() {
    // Mode 1 and the other mode keep separate level numbers. Each stops at 12: level 11 moves to
    // 12, while 12 stays and is raced again.
    if (GameManager::Instance().Mode == 1) {
        if (_PlayerPrefs::GetCurrentLevelNumber() <= kLastLevel - 1)
            _PlayerPrefs::SetCurrentLevelNumber(_PlayerPrefs::GetCurrentLevelNumber() + 1);
    } else if (_PlayerPrefs::GetCurrentLevelNumberSnow() <= kLastLevel - 1) {
        _PlayerPrefs::SetCurrentLevelNumberSnow(_PlayerPrefs::GetCurrentLevelNumberSnow() + 1);
    }
    LeaveForReload();
}

void GamePlayScript::LeaveForReload() {
    if (RaceRecorder* log = recorder.Get(); log && !log->Leave()) return;
    // Lifts the zero scale of a pause or a failed race before ReloadRace begins its wait.
    SetTimeScale(1);
    PlayEffect(click);
    Show(loading, true);
    HideScreenShotCanvasObject();
    StartRoutine(ReloadRace());
}

Routine GamePlayScript::ReloadRace() {
    co_await Wait(2.0);
    Engine& engine = GetEngine();
    // Replay and next level load the same scene again; they differ just in the level number stored
    // beforehand.
    engine.LoadScene(engine.ActiveScene().BuildIndex());
}

void GamePlayScript::ModeSelection() {
    if (RaceRecorder* log = recorder.Get(); log && !log->Leave()) return;
    SetTimeScale(1);
    GameManager& gm = GameManager::Instance();
    // Mode 1 becomes 2, and anything else becomes 1.
    gm.Mode = gm.Mode == 1 ? 2 : 1;
    Show(loading, true);
    bar = GetEngine().LoadSceneAsync("2_LevelSelection");
}

void GamePlayScript::LevelFail() {
    GameManager& gm = GameManager::Instance();
    if (SoundController::Static) PlayEffect(SoundController::Static->levelFail);
    if (canvas) canvas->SetEnabled(true);
    // Set even when the race is already won, and read by LevelWin, which then gives no reward.
    gm.gameover = true;
    if (gm.isVibrate) GetEngine().Service<haptics::HapticsService>()->Failure();
    // A race already won gets no fail panel, no fail event and no second ad from here.
    if (!gm.win) {
        Show(popups[1], true);
        Analytics::LogLevelFail(LevelNumber());
        StartRoutine(AdAfterResult());
    }
    SetTimeScale(0);
}

void GamePlayScript::LevelWin() {
    GameManager& gm = GameManager::Instance();
    if (SoundController::Static) PlayEffect(SoundController::Static->levelWin);
    if (canvas) canvas->SetEnabled(true);
    gm.win = true;
    if (gm.isVibrate) GetEngine().Service<haptics::HapticsService>()->Success();
    // A race already failed stops here: no coins, no panel and no new level.
    if (gm.gameover) return;

    if (_PlayerPrefs::GetRateUs() == 0) CheckForRateUs();
    // The coins are stored at once; the routine only animates the text, so leaving early loses
    // nothing.
    if (!gm.bikesUnlock) {
        _PlayerPrefs::AddCoins(kWinCoins);
        StartRoutine(UpdateCurrnecy(finalCoinsText1, kWinCoins));
    }
    const int level = LevelNumber();
    Analytics::LogLevelComplete(level);
    // Level 12 has a win panel of its own.
    Show(popups[level == kLastLevel ? 4 : 3], true);

    if (gm.Mode == 1) {
        // Only winning the highest open level opens another: with 5 open, winning 5 opens 6, while
        // winning 3 again changes nothing. At 12 there is no further level to open.
        const int open = _PlayerPrefs::GetLevelNumber();
        if (open <= kLastLevel - 1 && _PlayerPrefs::GetCurrentLevelNumber() == open)
            _PlayerPrefs::SetLevelNumber(open + 1);
    } else {
        const int open = _PlayerPrefs::GetLevelNumberSnow();
        if (open <= kLastLevel - 1 && _PlayerPrefs::GetCurrentLevelNumberSnow() == open)
            _PlayerPrefs::SetLevelNumberSnow(open + 1);
    }
    StartRoutine(AdAfterResult());
}

Routine GamePlayScript::AdAfterResult() {
    // OnSceneStart made the music ignore the listener's pause, so pausing the listener below would
    // not silence it; it has to be stopped itself.
    if (SoundController::Static)
        if (const Ref<AudioSource>& music = SoundController::Static->GameplaySound) {
            music->SetVolume(0);
            music->Stop();
        }
    PauseListener(true);
    // Real time again, as LevelFail sets the scale to 0 right after starting this routine.
    co_await WaitRealtime(1.0);
    ShowInterstitial("after the result");
}

void GamePlayScript::CheckForRateUs() {
    if (_PlayerPrefs::GetRateUs() != 0) return;
    GameManager& gm = GameManager::Instance();
    // Counts wins up to 3, then starts over. Declining leaves the stored choice at 0, so the
    // prompt returns after three more wins.
    if (++gm.CountForRateUs != kWinsPerRatePrompt) return;
    gm.CountForRateUs = 0;
    Show(popups[5], true);
    // The photo canvas is switched off while the prompt is up; both of its buttons switch it on
    // again.
    EnableScreenShotCanvas(false);
}

void GamePlayScript::BtnNo() {
    Show(popups[5], false);
    EnableScreenShotCanvas(true);
}

void GamePlayScript::BtnRateUs() {
    Show(popups[5], false);
    Analytics::LogEvent("Gameplay", "RateUs", 1);
    // Stored before the store page is asked for, so the prompt does not return even if the page
    // cannot open.
    _PlayerPrefs::SetRateUs(1);
    if (MobAdsNetwork::instance)
        MobAdsNetwork::instance->RateUs();
    else
        Log::Error("GamePlayScript: no ad orchestrator is running: the store page for rating cannot open");
    EnableScreenShotCanvas(true);
}

Routine GamePlayScript::UpdateCurrnecy(Ref<ui::Text> textElement, int reward) {
    co_await WaitRealtime(0.1);
    // Small rewards are shown directly. Below 50 the step computed further down would be 0, and
    // the loop would never end.
    if (reward <= 50) {
        SetAnimationText(textElement, reward);
        co_return;
    }
    const Ref<AudioSource> counter = SoundController::Static ? SoundController::Static->coinsCounter : nullptr;
    PlayEffect(counter);
    // A fiftieth of the reward per frame: 200 gives steps of 4, so the text runs from 0 to 196 in
    // 50 frames, however long those frames take.
    const int interval = static_cast<int>(reward * 0.02);
    for (int i = 0; i < reward; i += interval) {
        SetAnimationText(textElement, i);
        co_await WaitNextFrame();
    }
    if (counter) counter->Stop();
    co_await WaitRealtime(0.05);
    if (SoundController::Static) PlayEffect(SoundController::Static->coinsCounterEnd);
    // The loop ends below the reward, so the exact figure is written last.
    SetAnimationText(textElement, reward);
}

void GamePlayScript::AdConfirmationPopup() {
    EnableScreenShotCanvas(false);
    Show(popups[8], true);
}

void GamePlayScript::ShowDoubleCoinsRewardedAd() {
    SetTimeScale(1);
    // The orchestrator may call back after this scene is gone.
    auto success = Bound([this] { RewardDoubleCoinsSuccessfull(); });
    // Bound like the success callback, as either of them may come late.
    auto fail = Bound([this] { RewardFailed(); });
    if (!MobAdsNetwork::instance) {
        Log::Error("GamePlayScript: no ad orchestrator is running, so no rewarded ad can be shown");
        // Takes the same path as a failed ad, so the player gets the notice instead of a dead
        // button.
        fail();
        return;
    }
    MobAdsNetwork::instance->ShowRewardedAd(success, fail);
}

void GamePlayScript::NoAd() {
    SetTimeScale(1);
    Show(popups[8], false);
    EnableScreenShotCanvas(true);
}

void GamePlayScript::RewardDoubleCoinsSuccessfull() {
    SetTimeScale(1);
    Analytics::LogEvent("Gameplay", "RewardGiven", 1);
    // Hides the offer once it is paid, so it cannot be taken again for this win.
    Show(x2Coins, false);
    Show(popups[8], false);
    EnableScreenShotCanvas(true);
    // LevelWin has already paid 200, so only another 200 is added, while the text counts to the
    // total of 400.
    _PlayerPrefs::AddCoins(kWinCoins);
    StartRoutine(UpdateCurrnecy(finalCoinsText1, 2 * kWinCoins));
}

void GamePlayScript::RewardFailed() {
    Analytics::LogEvent("Gameplay", "RewardFailed", 1);
    Show(popups[8], false);
    Show(popups[7], true);
    // The photo canvas stays off under the notice until BtnOk closes it.
    EnableScreenShotCanvas(false);
}

void GamePlayScript::BtnOk() {
    Show(popups[7], false);
    EnableScreenShotCanvas(true);
}

}  // namespace pm::game
