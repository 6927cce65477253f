#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Routine.h"

namespace pm {
class Material;
class Object;
class Texture;
namespace vehicle {
class WaypointContainer;
}
}  // namespace pm

namespace pm::game {

// The controller of "playscreen", the race of the 2D-camera flow: it puts the player, nine computer
// riders and the finish on the level's track, releases the riders when the count-down ends, and runs
// the pause, game-over, level-complete and rate-us screens and the two fades. The screens are children
// of the 2D camera's object and are found by name.
class play : public Behaviour {
public:
    static constexpr int kLevels = 10;
    static constexpr int kRiders = 9;
    // The object of the 2D camera: the screens are its children.
    static constexpr const char* kScreensHolder = "Camera2D";

    // What a level asks: its track (1..3), the first rider's top speed (km/h; each next rider 10
    // less), its laps, the place that wins at worst, and the coins a win pays.
    struct LevelRules {
        int track;
        int aiTopSpeed;
        int laps;
        int placeToWin;
        int coins;
    };
    // `level` 1..kLevels.
    static const LevelRules& RulesOf(int level);
    // The level a race of the stored "levelConditions" plays: that level, or level 1 when the value
    // is none of this race's levels (the main flow counts to 12).
    static int LevelToRace(int storedLevel);

    ~play() override;
    static play* playScript;  // the live controller; the bikes' triggers reach it through this

    // Set in the scene, in this order.
    Ref<Object> myBike;  // with BikePhysics, a Rigidbody and the children "RotateCam" and "Particles"
    Ref<Object> finishPoint;  // tag "Finish", with a child "Icon"
    Ref<Object> finishOppo;   // tag "Oppo"
    Ref<Object> bikeUI;
    Ref<Object> track1, track2, track3;  // each with a child camera "MapCam"
    bool levelStarted = false;
    std::array<Ref<Object>, kRiders> aiBikes;  // each with a ComputerDriver and a Rigidbody
    int aiTopSpeed = 200;
    std::vector<std::shared_ptr<Material>> bikeMats;    // [0]: the player's bike
    std::vector<std::shared_ptr<Texture>> bikeTextures;  // one per garage bike, in bike order
    std::array<Ref<Object>, kLevels> levels_hurdles;     // each with a child "Camera"
    std::array<Ref<Object>, kLevels> storyTexts;
    int level = 1;
    int totalLaps = 1;
    int myLap = 1;
    int posCounter = 0;
    Ref<Object> fadeImg;  // with a ui::Image
    float tranparancy = 0;
    float tranparancy1 = 1;
    bool pressing = false;
    Ref<vehicle::WaypointContainer> waypointsContainer, waypointsContainer2, waypointsContainer3;

    // Called by the scene: the count-down's end, the preview's end, the fades.
    void CallStartAI();
    void ShowTaskScreen();
    void start_level();
    void start_fading();
    void SpeedFading();
    // Bound to the screens' buttons.
    void stuck();
    void resume_game();
    void goto_menu();
    void replay_game();
    void next_level();
    void game_finished();
    void NoThanks();
    void plexaAdd();
    void chartAdd();
    // Called by the bikes' triggers.
    void HideControlles();
    void ShowControlles();
    void GameOver();
    void levelComplete();
    void ActiveRateUs();
    void PauseAI();
    void ResumeAI();

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void Update() override;

private:
    // How a fade over `fadeImg` climbs to opaque and falls back to clear. A rise wait of 0 turns the
    // screen opaque within the frame.
    struct FadeSteps {
        float riseWait, riseStep;
        float hold;
        float fallWait, fallStep;
        bool marksFadeProcess;
    };

    const LevelRules& Rules() const { return RulesOf(level); }
    // The level's track and its riders' path.
    const Ref<Object>& Track() const;
    const Ref<vehicle::WaypointContainer>& TrackPath() const;
    Object* Screen(const char* name) const;  // a child of the screens' holder, shown or not
    void ShowScreen(const char* name, bool shown) const;
    void SetControls(bool shown);
    void FreezeBike(bool frozen);
    void SetRidersKinematic(bool kinematic);
    void PauseAudio(bool paused);
    void SetTimeScale(float scale);
    // The result buttons do nothing while a prompt is up or the player is leaving.
    bool ResultButtonsBlocked() const;
    void BeforeAd();
    void OnOppo();
    void StartAI();
    void FalsePopUp();
    void ShowAd();
    Routine Fade(FadeSteps steps);
};

}  // namespace pm::game
