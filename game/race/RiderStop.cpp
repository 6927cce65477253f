#include "game/race/RiderStop.h"

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {

void StopComputerRider(Object& rider) {
    if (auto* controller = rider.GetComponent<vehicle::VehicleController>()) {
        controller->externallyControlled = false;
        controller->KillEngine();
    }
    if (auto* driver = rider.GetComponent<vehicle::ComputerDriver>()) rider.GetEngine().Destroy(*driver);
    if (auto* body = rider.GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
}

}  // namespace pm::game
