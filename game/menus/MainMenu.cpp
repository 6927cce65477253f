/*
 * Brings the stored settings into the game's flags and the audio, opens and closes the menu's
 * panels, and leads on to play or the garage. Vibration, sound and music are each described by a
 * Switch record of member pointers, so one function restores any of them and another flips it. The
 * panels share isPress: opening one sets it, closing one clears it, and the settings, privacy and
 * exit buttons do nothing while it is set.
 */
#include "game/menus/MainMenu.h"

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/Analytics.h"
#include "game/core/EffectSound.h"
#include "game/core/GameManager.h"
#include "game/core/_PlayerPrefs.h"
#include "game/menus/MenuStart.h"
#include "packages/haptics/HapticsService.h"

namespace pm::game {

namespace {
// Stored settings hold 2 for on and 1 for off; 0 counts as not yet chosen and is replaced by on at
// scene start.
constexpr int kOn = 2;
constexpr int kOff = 1;

void Show(const Ref<Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}
void SetSprite(const Ref<ui::Image>& image, const ui::Sprite& sprite) {
    if (image) image->sprite = sprite;
}
}  // namespace

void RegisterMenuSettings(Settings& settings) {
    settings.Register(SettingKey::String(kPrivacyPolicyUrlKey, kPrivacyPolicyUrl, {},
                                         "The privacy notice's web page, opened by its site link (https)."));
}

// One settings switch: its button, its flag in GameManager, its stored value and what turning it on
// or off does at once.
struct MainMenu::Switch {
    // This flag is the inverse of the one in GameManager: with the setting on, it holds false and
    // `flag` holds true.
    bool MainMenu::*off;
    Ref<ui::Image> MainMenu::*button;
    std::array<ui::Sprite, 2> MainMenu::*sprites;
    bool GameManager::*flag;
    int (*read)();
    void (*store)(int);
    void (MainMenu::*switched)(bool on);
};

const MainMenu::Switch MainMenu::kVibration{.off = &MainMenu::isVibrate,
                                            .button = &MainMenu::btnVibration,
                                            .sprites = &MainMenu::vibration,
                                            .flag = &GameManager::isVibrate,
                                            .read = &_PlayerPrefs::GetVibration,
                                            .store = &_PlayerPrefs::SetVibration,
                                            .switched = &MainMenu::VibrationSwitched};
const MainMenu::Switch MainMenu::kSound{.off = &MainMenu::isSound,
                                        .button = &MainMenu::btnSound,
                                        .sprites = &MainMenu::sound,
                                        .flag = &GameManager::isSound,
                                        .read = &_PlayerPrefs::GetSound,
                                        .store = &_PlayerPrefs::SetSound,
                                        .switched = &MainMenu::SoundSwitched};
const MainMenu::Switch MainMenu::kMusic{.off = &MainMenu::isMusic,
                                        .button = &MainMenu::btnMusic,
                                        .sprites = &MainMenu::music,
                                        .flag = &GameManager::isMusic,
                                        .read = &_PlayerPrefs::GetMusic,
                                        .store = &_PlayerPrefs::SetMusic,
                                        .switched = &MainMenu::SetMusicVolume};

void MainMenu::OnSceneStart() {
    GameManager& gm = GameManager::Instance();
    Engine& engine = GetEngine();
    // Waits run on game time, so a scale left at 0 would keep the cross button and the delayed
    // loads from ever coming.
    engine.GetTime().SetTimeScale(1);
    isPress = isVibrate = isSound = isMusic = false;
    gm.isFromMenu = true;

    AudioSource* music = FindMusicSource(*this);
    if (gm.isSound) engine.Service<AudioListener>()->SetPaused(false);
    if (music) {
        // Turning sound off pauses the whole listener. Ignoring that pause leaves the music under
        // its own switch.
        music->SetIgnoreListenerPause(true);
        music->Play();
    }
    ApplyStoredSettings();
    engine.Service<Application>()->SetNeverSleep(true);
    SetMusicVolume(gm.isMusic);
    Analytics::initialize(0);
    gm.activeScene = 1;
    StartRoutine(ShowCrossButton());
}

Routine MainMenu::ShowCrossButton() {
    co_await Wait(3.0);
    Show(crossButton, true);
}

void MainMenu::ApplyStoredSettings() {
    // Defaults are written before anything is read back, since ApplyStored would take a 0 for off.
    for (const Switch* s : {&kVibration, &kSound, &kMusic})
        if (s->read() == 0) s->store(kOn);
    // Restoring does not call the switch's `switched` action, so vibration causes no pulse at
    // scene start; the audio effects are applied explicitly below.
    ApplyStored(kVibration);
    if (!ApplyStored(kSound)) PauseListener(true);
    SetMusicVolume(ApplyStored(kMusic));
}

// Any stored value other than 2 reads as off. A stored 1 clears the GameManager flag, picks sprite
// 0 and sets the menu's off flag to true.
bool MainMenu::ApplyStored(const Switch& s) {
    const bool on = s.read() == kOn;
    GameManager::Instance().*s.flag = on;
    SetSprite(this->*s.button, (this->*s.sprites)[on ? 1 : 0]);
    this->*s.off = !on;
    return on;
}

// Music is silenced through its volume rather than stopped, so it plays on unheard and returns
// without restarting. Without a source of that name the call does nothing.
void MainMenu::SetMusicVolume(bool on) {
    if (Object* o = GetEngine().Find(kMusicSourceName))
        if (auto* source = o->GetComponent<AudioSource>()) source->SetVolume(on ? 1.0f : 0.0f);
}

void MainMenu::PauseListener(bool paused) {
    GetEngine().Service<AudioListener>()->SetPaused(paused);
}

void MainMenu::Click() {
    PlayEffect(click);
}

void MainMenu::Update() {
    // This fires on every frame the key is held; isPress, set by the first call, turns the
    // following ones into no-ops while the dialog is open.
    if (GetEngine().Service<Input>()->KeyHeld(Key::Escape)) BtnExit();
}

void MainMenu::OnApplicationQuit() { Analytics::LogEvent("MainMenu", "QuitGame", 1); }

void MainMenu::BtnPlay() {
    PlayEffect(race);
    // Holding isPress through the wait keeps Escape and the settings and privacy buttons from
    // opening a panel over the loading one.
    isPress = true;
    Show(loading, true);
    StartRoutine(LoadAfterASecond(playScene, "PlayButtonClicked"));
}

void MainMenu::BtnGarage() {
    Click();
    Show(loading, true);
    StartRoutine(LoadAfterASecond(garageScene, "GarageButtonClicked"));
}

// Both strings are taken by value so that they survive the wait. The event is logged before the
// load is requested, while the menu is still running.
Routine MainMenu::LoadAfterASecond(std::string scene, std::string eventName) {
    co_await Wait(1.0);
    Analytics::LogEvent("MainMenu", eventName, 1);
    bar = GetEngine().LoadSceneAsync(scene);
}

void MainMenu::BtnSetting() {
    if (isPress) return;
    Click();
    isPress = true;
    Show(setting, true);
}

void MainMenu::BtnCross() {
    Click();
    isPress = false;
    Show(setting, false);
}

void MainMenu::BtnPrivacyPolicy() {
    if (isPress) return;
    Click();
    isPress = true;
    Show(policy, true);
}

void MainMenu::BtnAccept() {
    Click();
    isPress = false;
    _PlayerPrefs::SetPolicy(1);
    Show(policy, false);
}

// Declining only closes the panel: the stored policy value stays as it was.
void MainMenu::BtnDecline() {
    Click();
    isPress = false;
    Show(policy, false);
}

void MainMenu::BtnSiteLink() {
    Click();
    GetEngine().Service<Application>()->OpenURL(privacyPolicyUrl);
}

void MainMenu::RateUs() {
    Click();
    // The mark is stored on the press itself, so it is set even when no orchestrator is there to
    // open the store page.
    _PlayerPrefs::SetRateUs(1);
    Analytics::LogEvent("MainMenu", "RateUs", 1);
    if (MobAdsNetwork::instance)
        MobAdsNetwork::instance->RateUs();
    else
        Log::Error("No ad orchestrator is running: the store page for rating cannot open");
}

void MainMenu::BtnExit() {
    if (isPress) return;
    isPress = true;
    Show(Dailog, true);
}

void MainMenu::BtnYes() {
    Click();
    GetEngine().Service<Application>()->Quit();
    GetEngine().Quit();
}

void MainMenu::BtnNo() {
    Click();
    isPress = false;
    Show(Dailog, false);
}

// Only switching on gives a pulse, which lets the player feel the new setting at once.
void MainMenu::VibrationSwitched(bool on) {
    if (on) GetEngine().Service<haptics::HapticsService>()->MediumImpact();
}

void MainMenu::SoundSwitched(bool on) { PauseListener(!on); }

// With sound on, isSound is false, so `on` becomes false: isSound turns true, sprite 0 is shown,
// the GameManager flag is cleared, 1 is stored and SoundSwitched(false) pauses the listener. The
// action comes last, when flag and store already hold the new state.
void MainMenu::Flip(const Switch& s) {
    const bool on = this->*s.off;  // it was off, so it turns on
    this->*s.off = !on;
    SetSprite(this->*s.button, (this->*s.sprites)[on ? 1 : 0]);
    GameManager::Instance().*s.flag = on;
    s.store(on ? kOn : kOff);
    (this->*s.switched)(on);
}

void MainMenu::HandleVibration() { Flip(kVibration); }
void MainMenu::HandleSound() { Flip(kSound); }
void MainMenu::HandleMusic() { Flip(kMusic); }

}  // namespace pm::game
