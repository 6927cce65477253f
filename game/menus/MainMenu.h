#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Scene.h"
#include "engine/ui/Draw.h"

namespace pm {
class AudioSource;
class Object;
class Settings;
namespace ui {
class Image;
}
}  // namespace pm

namespace pm::game {

// The privacy notice's web page, unless the setting says otherwise.
inline constexpr const char* kPrivacyPolicyUrlKey = "menu.privacy_policy_url";
inline constexpr const char* kPrivacyPolicyUrl = "https://powdermud.example.com/privacy";
// The menus' setting keys, registered beside the game's others.
void RegisterMenuSettings(Settings& settings);

// The main menu ("0_MainMenu", and "menu" of the 2D-camera flow): play, garage, settings with the
// vibration, sound and music toggles, the privacy notice, rating and the exit dialog. At every start it
// turns the stored settings into GameManager's switches.
class MainMenu : public Behaviour {
public:
    // Set in the scene.
    std::shared_ptr<SceneLoad> bar;  // the last scene load (kept, never read)
    Ref<Object> Dailog;              // the exit dialog
    Ref<Object> policy;
    Ref<Object> loading;
    Ref<Object> setting;
    Ref<ui::Image> btnVibration, btnSound, btnMusic;  // the toggles' images, showing the state
    Ref<AudioSource> click, race;
    std::array<ui::Sprite, 2> sound, vibration, music;  // [0] off, [1] on
    Ref<Object> crossButton;
    std::string privacyPolicyUrl = kPrivacyPolicyUrl;
    // Where play and garage lead: the 2D-camera flow's menu sets its own scenes.
    std::string playScene = "1_ModeSelection";
    std::string garageScene = "3_GarageSelection";

    bool isPress = false;  // a panel is open: the other buttons wait
    // True while the matching setting is OFF.
    bool isVibrate = false, isSound = false, isMusic = false;

    // Bound to the scene's controls.
    void BtnPlay();
    void BtnGarage();
    void BtnSetting();
    void BtnCross();
    void BtnPrivacyPolicy();
    void BtnAccept();
    void BtnDecline();
    void BtnSiteLink();
    void RateUs();
    void BtnExit();
    void BtnYes();
    void BtnNo();
    void HandleVibration();
    void HandleSound();
    void HandleMusic();

protected:
    void OnSceneStart() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    struct Switch;
    static const Switch kVibration, kSound, kMusic;
    void ApplyStoredSettings();
    bool ApplyStored(const Switch& s);  // true when the stored value says on
    void Flip(const Switch& s);
    void VibrationSwitched(bool on);
    void SoundSwitched(bool on);
    void Click();
    void SetMusicVolume(bool on);
    void PauseListener(bool paused);
    Routine LoadAfterASecond(std::string scene, std::string eventName);
    Routine ShowCrossButton();
};

}  // namespace pm::game
