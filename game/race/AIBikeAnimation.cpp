#include "game/race/AIBikeAnimation.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/race/RagdollState.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {
namespace {

// The rider leans only at speed (km/h) on the ground; otherwise it comes upright at this rate a second.
constexpr float kLeanSpeed = 50.0f;
constexpr float kSettleRate = 10.0f;
// The grace (in units that run out at kSettleRate a second: 0.2 s) before a bike off the ground
// counts as airborne, so that a bump does not flash the airborne pose.
constexpr float kGroundedGrace = 2.0f;
constexpr float kHandlebarTurn = 15.0f;  // degrees
constexpr float kHandlebarDeadZone = 0.2f;

float MoveTowards(float value, float target, float maxStep) {
    if (std::abs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

}  // namespace

void AIBikeAnimation::OnCreated() {
    if (bikeSteer) SteerRotation = bikeSteer->LocalRotation();
}

void AIBikeAnimation::OnSceneStart() {
    if (player) {
        animator = player->GetObject().GetComponent<anim::Animator>();
        myPosition = player->LocalPosition();
        myRotation = player->LocalRotation();
    }
    if (myBike) {
        bikeScript = myBike->GetObject().GetComponent<vehicle::VehicleController>();
        aiBikeScript = myBike->GetObject().GetComponent<vehicle::ComputerDriver>();
    }
    if (!bikeScript || !aiBikeScript)
        Log::Error(fmt::format("AIBikeAnimation on \"{}\": its bike has no vehicle controller and computer driver to follow; "
                               "the figure keeps its pose",
                               GetObject().Name()));
    if (player) SetRagdollState(*player, true);
}

void AIBikeAnimation::Update() {
    if (!animator || !animator->Enabled() || !bikeScript || !aiBikeScript) return;
    const float dt = GetEngine().GetTime().DeltaTime();

    if (bikeScript->speed > kLeanSpeed && grounded)
        steer = aiBikeScript->steerInput;
    else
        steer = MoveTowards(steer, 0, kSettleRate * dt);

    if (bikeSteer) TurnHandlebar(aiBikeScript->steerInput);

    if (bikeScript->isGrounded) {
        grounded = true;
        groundedTime = kGroundedGrace;
    } else {
        groundedTime = MoveTowards(groundedTime, 0, kSettleRate * dt);
        if (groundedTime == 0) grounded = false;
    }

    if (aiBikeScript->brakeInput > 0)
        speed = bikeScript->speed;
    else if (aiBikeScript->brakeInput < 0)
        speed = -bikeScript->speed;

    animator->SetFloat("speed", speed);
    animator->SetFloat("right", steer);
    animator->SetBool("grounded", grounded);
}

void AIBikeAnimation::TurnHandlebar(float steerInput) {
    // Straight inside the dead zone, full lock either side; an input of exactly +0.2 falls in neither
    // and leaves the bar where it was.
    float turn;
    if (steerInput > -kHandlebarDeadZone && steerInput < kHandlebarDeadZone)
        turn = 0;
    else if (steerInput > kHandlebarDeadZone)
        turn = kHandlebarTurn;
    else if (steerInput < kHandlebarDeadZone)
        turn = -kHandlebarTurn;
    else
        return;
    bikeSteer->SetLocalRotation(SteerRotation * Transform::QuatFromEuler({0, turn, 0}));
}

void AIBikeAnimation::OnAnimatorIK(anim::Animator&) {
    if (!animator || !animator->Enabled()) return;
    IKHandler::PinToPoints(*animator, ikActive, IKPoints);
}

}  // namespace pm::game
