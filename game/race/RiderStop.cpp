/*
 * Stops a rider in steps: the controller is released and its engine killed, the driver destroyed,
 * then the body halted. Each component may be absent.
 */
#include "game/race/RiderStop.h"

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {

void StopComputerRider(Object& rider) {
    auto* controller = rider.GetComponent<vehicle::VehicleController>();
    if (controller) {
        controller->externallyControlled = false;
        controller->KillEngine();
    }
    if (auto* driver = rider.GetComponent<vehicle::ComputerDriver>()) rider.GetEngine().Destroy(*driver);
    auto* body = rider.GetComponent<Rigidbody>();
    // With a controller the halt goes through its bike model; without one the velocity is zeroed
    // directly.
    if (!body) return;
    if (controller)
        controller->Bike().Halt(*body);
    else
        body->SetVelocity(glm::vec3(0.0f));
}

}  // namespace pm::game
