#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "game/race/IKHandler.h"

namespace pm::vehicle {
class ComputerDriver;
class VehicleController;
}  // namespace pm::vehicle

namespace pm::game {

// A computer rider's figure riding its bike: the animator's "speed", "right" (the lean) and
// "grounded" follow the bike, the handlebar turns with the steering, and in each inverse-kinematics
// step hands and feet go to the grips and pegs (as IKHandler). Goes on the figure's object, beside
// its animator; `ikActive` is switched by AIBikeHandler.
class AIBikeAnimation final : public Behaviour, public anim::AnimatorIKReceiver {
public:
    using IKPointsClass = IKHandler::IKPointsClass;

    Ref<anim::Animator> animator;  // found on `player` when the scene starts
    bool ikActive = false;
    IKPointsClass IKPoints;
    Ref<Transform> player;  // the figure
    Ref<Transform> myBike;  // carries the vehicle controller and the computer driver
    Ref<vehicle::ComputerDriver> aiBikeScript;     // found on `myBike` when the scene starts
    Ref<vehicle::VehicleController> bikeScript;    // found on `myBike` when the scene starts
    // The figure's local pose when the scene starts; kept with the scene's settings, nothing reads it.
    glm::vec3 myPosition{0.0f};
    glm::quat myRotation{1, 0, 0, 0};
    float timer = 0;  // nothing reads it
    float steer = 0;  // sent as "right"
    float speed = 0;  // sent as "speed"
    float groundedTime = 0;  // grace left before the figure counts as airborne
    bool grounded = true;
    Ref<Transform> bikeSteer;  // the handlebar; may be empty
    glm::quat SteerRotation{1, 0, 0, 0};  // the handlebar's local rotation when this object is created

    void OnAnimatorIK(anim::Animator& stepping) override;

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void Update() override;

private:
    void TurnHandlebar(float steerInput);
};

}  // namespace pm::game
