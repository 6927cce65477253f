#include "game/race/WheelSpin.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {

void WheelSpin::OnSceneStart() {
    if (auto* player = GetObject().GetComponentInParent<bike::BikePhysics>())
        model_ = &player->Model();
    else if (auto* rider = GetObject().GetComponentInParent<vehicle::VehicleController>())
        model_ = &rider->Bike();
    const Transform& self = GetObject().GetTransform();
    rest_ = self.LocalPosition();
    restRotation_ = self.LocalRotation();
}

void WheelSpin::LateUpdate() {
    if (!model_) return;
    const bike::BikeState& state = model_->State();
    const bike::WheelState& wheel = state.wheels[front ? bike::BikeModel::kFront : bike::BikeModel::kRear];
    Transform& self = GetObject().GetTransform();
    // At rest the model's hub is a wheel's radius above the ground point; it rises as the suspension
    // compresses and drops as it extends, and the drawn wheel goes with it.
    const bike::BikeSettings& settings = model_->Settings();
    const float travel = std::clamp(wheel.hub.y - settings.wheelRadius, -settings.suspensionTravel, settings.suspensionTravel);
    self.SetLocalPosition(rest_ + glm::vec3(0, travel, 0));
    glm::quat turn = glm::angleAxis(wheel.spinAngle, glm::vec3(1, 0, 0));
    if (front) turn = glm::angleAxis(state.steerAngle, glm::vec3(0, 1, 0)) * turn;
    self.SetLocalRotation(restRotation_ * turn);
}

}  // namespace pm::game
