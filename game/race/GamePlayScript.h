#pragma once
#include <array>
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Routine.h"
#include "engine/object/Scene.h"

namespace pm {
class AudioSource;
class Object;
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace pm

namespace pm::game {

// The race scenes' controller: the housekeeping when a race opens, the result panels, the reward,
// progression, haptics, analytics and ads after a result, and every button that leaves the race.
class RaceRecorder;

class GamePlayScript : public Behaviour {
public:
    ~GamePlayScript() override;
    static GamePlayScript* Static;

    // The panels by index: 0 pause, 1 fail, 2 unused, 3 win, 4 win of level 12, 5 rate-us prompt,
    // 6 result backdrop, 7 reward-failed notice, 8 double-coins confirmation.
    static constexpr int kPopups = 9;

    // Set in the scene, in this order (but bar).
    std::shared_ptr<SceneLoad> bar;
    std::array<Ref<Object>, kPopups> popups;
    Ref<ui::Canvas> canvas;
    Ref<Object> loading, loadingAd, pause, zeroAlpha, mobileControls, countDown, map;
    Ref<AudioSource> click;
    Ref<Object> x2Coins;
    Ref<ui::Text> finalCoinsText1;
    Ref<RaceRecorder> recorder;       // keeps the race; pause and resume go through it
    Ref<ui::Text> saveReplayLabel;    // the pause panel's "SAVE REPLAY" button's label

    // Bound to the race UI's buttons.
    void BtnPause();
    void BtnResume();
    void BtnSaveReplay();
    void BtnMenu();
    void BtnReplay();
    void BtnNextLevel();
    void ModeSelection();
    void BtnNo();
    void BtnRateUs();
    void AdConfirmationPopup();
    void ShowDoubleCoinsRewardedAd();
    void NoAd();
    void BtnOk();
    void ColorChangeToZero() {}

    // Called by the finish (LevelWin, LevelFail), the fail zones (LevelFail) and the start (ColorChangeToOne).
    void LevelWin();
    void LevelFail();
    void ColorChangeToOne();
    // Counts `textElement` up to `reward` on real time.
    Routine UpdateCurrnecy(Ref<ui::Text> textElement, int reward);

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnApplicationQuit() override;

private:
    void PauseListener(bool paused);
    void SetTimeScale(float scale);
    void LeaveForReload();  // replay and next level: the loading panel, then the race again
    void CheckForRateUs();
    void RewardDoubleCoinsSuccessfull();
    void RewardFailed();
    Routine InterstitialAfterRealtime(double seconds, const char* when);
    Routine LoadMainMenu();
    Routine ReloadRace();
    Routine AdAfterResult();
};

}  // namespace pm::game
