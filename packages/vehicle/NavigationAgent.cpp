/*
 * Signs an agent up with one waypoint container while it is enabled and signs it off when
 * disabled. The container then reads its position and velocity as traffic; an agent without a
 * rigid body counts as standing still.
 */
#include "packages/vehicle/NavigationAgent.h"

#include "engine/object/Engine.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::vehicle {

Traffic NavigationAgent::AsTraffic() const {
    const Rigidbody* body = Body();
    return {GetTransform().Position(), body ? body->Velocity() : glm::vec3(0.0f)};
}

void NavigationAgent::OnEnabled() {
    body_ = GetObject().GetComponentInParent<Rigidbody>();
    if (!container) {
        if (const ComputerDriver* driver = GetObject().GetComponentInParent<ComputerDriver>())
            container = driver->waypointsContainer;
        if (!container) container = GetEngine().FindComponent<WaypointContainer>();
    }
    // Remembered apart from the public `container`, so that OnDisabled leaves the container that
    // was joined even if `container` has been changed since.
    joined_ = container;
    if (WaypointContainer* on = joined_.Get()) on->Join(*this);
}

void NavigationAgent::OnDisabled() {
    if (WaypointContainer* on = joined_.Get()) on->Leave(*this);
    joined_ = nullptr;
}

}  // namespace pm::vehicle
