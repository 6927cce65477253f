#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Scene.h"

namespace pm {
class AudioSource;
class Object;
class ParticleSystem;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace pm

namespace pm::game {

// The garage ("3_GarageSelection", and "bikeselection" of the 2D-camera flow): shows the four bikes
// one at a time, sells bikes 2 to 4 for coins, pays coins for a watched rewarded ad, and on start
// hands the shown bike to the race through GameManager::Bike (and the store, where `bikeKey` names a
// key) before moving on to the mode selection (or `startScene`).
class BikeSelection : public Behaviour {
public:
    static constexpr int kRewardCoins = 200;
    // Price of bike 1..4; bike 1 is always open.
    static int PriceOf(int bike);

    // Set in the scene.
    std::shared_ptr<SceneLoad> bar;  // the last scene load (kept, never read)
    std::array<Ref<Object>, 4> bikesUI;
    std::array<Ref<Object>, 4> bikesLock;
    std::array<Ref<Object>, 4> bikes;
    Ref<Object> loading;
    Ref<Object> loadingAd;
    Ref<Object> select;
    Ref<Object> successPopup;
    Ref<Object> notEnoughCoinsPopup;
    Ref<Object> confirmationPopup;
    Ref<Object> noInternetConnection;
    Ref<Object> watchAd;
    Ref<Object> coins;
    Ref<ui::Button> leftBike;
    Ref<ui::Button> rightBike;
    Ref<ui::Text> coinsText;
    Ref<AudioSource> click;
    Ref<AudioSource> selection;
    Ref<Object> spark;
    // Where start and back lead, and the store key the started bike (1..4) is written to; empty:
    // none. The 2D-camera flow sets its own.
    std::string startScene = "1_ModeSelection";
    std::string backScene = "0_MainMenu";
    std::string bikeKey;

    bool isOk = false;    // a scene load has been started
    int bikeCounter = 1;  // bike on screen, 1..4
    bool increase = false;
    // Taken from `spark` by the spark routine. This engine keeps the emission settings on the
    // particle system itself, so both name the same component.
    Ref<ParticleSystem> sparkParticleSystem;
    Ref<ParticleSystem> emissionModule;

    // Bound to the scene's controls.
    void BtnLeft();
    void BtnRight();
    void BtnItem(int num);
    void UnlockBike(int id);
    void PurchaseDialogs(int id);
    void BtnOk();
    void AdConfirmationPopup();
    void ShowRewardedAd();
    void NoAd();
    void BtnNoAdOk();
    void BtnStart();
    void BtnBack();
    void ResetBikePosition();

    // From the ad orchestrator.
    void RewardSuccessfull();
    void RewardFailed();

protected:
    void OnSceneStart() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    void RefreshLocks();
    void ShowBike(int bike);
    void UpdateArrows();
    void Vibrate();
    bool BikeOpen(int bike) const;

    Routine RewardRoutine();
    Routine SparkRoutine();

    // A start or back press already under way: a second press must not start a second load.
    bool leaving_ = false;
};

}  // namespace pm::game
