/*
 * Drives a bike model on the object's rigid body. Each fixed step picks one source of input, the
 * computer driver or the controller's own `input`, hands it to the model, steps the model and then
 * publishes its grounded state and speed. Without a body nothing moves.
 */
#include "packages/vehicle/VehicleController.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "packages/vehicle/ComputerDriver.h"

namespace pm::vehicle {

VehicleController::VehicleController(const bike::BikeSettings& settings) : model_("vehicle", settings) {}

void VehicleController::OnCreated() {
    model_.SetName(GetObject().Name());
    body_ = GetObject().GetComponent<Rigidbody>();
    if (!body_)
        Log::Error(fmt::format("vehicle: \"{}\" has no rigid body to ride on; give its object one with AddBikeBody",
                               GetObject().Name()));
    if (!driver_) driver_ = GetObject().GetComponent<ComputerDriver>();
}

void VehicleController::PutAt(glm::vec3 roadPoint, glm::vec3 forward) {
    Rigidbody* body = body_.Get();
    if (!body) return;
    // A hair above the road, so that the wheels settle onto it rather than start inside it.
    constexpr float kLift = 0.05f;
    // `forward` needs a length above zero and must not be vertical, as the rotation is built from
    // its direction and the up axis.
    model_.Reset(*body, roadPoint + glm::vec3(0, kLift, 0), glm::quatLookAtLH(glm::normalize(forward), glm::vec3(0, 1, 0)));
}

void VehicleController::FixedUpdate() {
    Rigidbody* body = body_.Get();
    if (!body) return;
    const float dt = GetEngine().GetTime().DeltaTime();
    model_.SetActiveControl(canControl);
    bike::BikeInput in = input;
    if (externallyControlled) {
        in = {};
        // With no enabled driver, or no decision from it, `in` keeps its defaults; the bike's own
        // `input` is not a fallback here.
        if (ComputerDriver* driver = driver_.Get(); driver && driver->IsActiveAndEnabled()) {
            if (!canControl)
                driver->Hold();
            else if (const std::optional<DriveInputs> decided = driver->Decide(*this, dt))
                in = {decided->throttle, -decided->brake, decided->steer};
        }
    }
    // Comes after the source is chosen, so a stopped engine cuts the drive of both sources.
    if (!engineRunning_) in.accelFwd = 0;
    // Only the bike's own `input` is put back after a refusal; a driver's refused decision leaves
    // it untouched.
    if (!model_.SetInput(in) && !externallyControlled) input = model_.Input();
    model_.Step(*body, dt);
    isGrounded = model_.State().grounded;
    speed = model_.State().speed;
}

}  // namespace pm::vehicle
