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

void MainMenu::OnSceneStart() {
    GameManager& gm = GameManager::Instance();
    Engine& engine = GetEngine();
    engine.GetTime().SetTimeScale(1);
    isPress = isVibrate = isSound = isMusic = false;
    gm.isFromMenu = true;

    AudioSource* music = FindMusicSource(*this);
    if (gm.isSound) engine.Service<AudioListener>()->SetPaused(false);
    if (music) {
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
    if (_PlayerPrefs::GetVibration() == 0) _PlayerPrefs::SetVibration(kOn);
    if (_PlayerPrefs::GetSound() == 0) _PlayerPrefs::SetSound(kOn);
    if (_PlayerPrefs::GetMusic() == 0) _PlayerPrefs::SetMusic(kOn);
    GameManager& gm = GameManager::Instance();

    const bool vibrationOn = _PlayerPrefs::GetVibration() == kOn;
    gm.isVibrate = vibrationOn;
    SetSprite(btnVibration, vibration[vibrationOn ? 1 : 0]);
    isVibrate = !vibrationOn;

    const bool soundOn = _PlayerPrefs::GetSound() == kOn;
    gm.isSound = soundOn;
    SetSprite(btnSound, sound[soundOn ? 1 : 0]);
    isSound = !soundOn;
    if (!soundOn) PauseListener(true);

    const bool musicOn = _PlayerPrefs::GetMusic() == kOn;
    gm.isMusic = musicOn;
    SetSprite(btnMusic, music[musicOn ? 1 : 0]);
    isMusic = !musicOn;
    SetMusicVolume(musicOn);
}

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
    if (GetEngine().Service<Input>()->KeyHeld(Key::Escape)) BtnExit();
}

void MainMenu::OnApplicationQuit() { Analytics::LogEvent("MainMenu", "QuitGame", 1); }

void MainMenu::BtnPlay() {
    PlayEffect(race);
    isPress = true;
    Show(loading, true);
    StartRoutine(LoadAfterASecond("1_ModeSelection", "PlayButtonClicked"));
}

void MainMenu::BtnGarage() {
    Click();
    Show(loading, true);
    StartRoutine(LoadAfterASecond("3_GarageSelection", "GarageButtonClicked"));
}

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

void MainMenu::HandleVibration() {
    GameManager& gm = GameManager::Instance();
    isVibrate = !isVibrate;
    if (isVibrate) {
        SetSprite(btnVibration, vibration[0]);
        gm.isVibrate = false;
        _PlayerPrefs::SetVibration(kOff);
    } else {
        SetSprite(btnVibration, vibration[1]);
        gm.isVibrate = true;
        _PlayerPrefs::SetVibration(kOn);
        GetEngine().Service<haptics::HapticsService>()->MediumImpact();
    }
}

void MainMenu::HandleSound() {
    GameManager& gm = GameManager::Instance();
    isSound = !isSound;
    if (isSound) {
        SetSprite(btnSound, sound[0]);
        gm.isSound = false;
        _PlayerPrefs::SetSound(kOff);
        PauseListener(true);
    } else {
        SetSprite(btnSound, sound[1]);
        gm.isSound = true;
        _PlayerPrefs::SetSound(kOn);
        PauseListener(false);
    }
}

void MainMenu::HandleMusic() {
    GameManager& gm = GameManager::Instance();
    isMusic = !isMusic;
    if (isMusic) {
        SetSprite(btnMusic, music[0]);
        gm.isMusic = false;
        _PlayerPrefs::SetMusic(kOff);
        SetMusicVolume(false);
    } else {
        SetSprite(btnMusic, music[1]);
        gm.isMusic = true;
        _PlayerPrefs::SetMusic(kOn);
        SetMusicVolume(true);
    }
}

}  // namespace pm::game
