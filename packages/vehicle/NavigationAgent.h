#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/DriverBrain.h"

namespace pm::vehicle {

class WaypointContainer;

// A rider's presence on a waypoint path: while enabled, the computer riders on that path see it as
// traffic (its object's position, the velocity of the body it moves with) and pass it. Switched off,
// it is not there for them. Any rider may carry one: a computer rider on itself or a child, the
// player's bike too.
class NavigationAgent final : public Behaviour {
public:
    // The path it is on; when empty on enabling, the path of a computer driver on its object or a
    // parent, else the scene's first waypoint container.
    Ref<WaypointContainer> container;

    Traffic AsTraffic() const;
    // The rigid body on its object or a parent when it was enabled, while that lives.
    const Rigidbody* Body() const { return body_.Get(); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Ref<WaypointContainer> joined_;
    Ref<Rigidbody> body_;
};

}  // namespace pm::vehicle
