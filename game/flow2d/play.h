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
};

}  // namespace pm::game
