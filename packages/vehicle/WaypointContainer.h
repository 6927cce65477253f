#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/vehicle/DriverBrain.h"
#include "packages/vehicle/WaypointPath.h"

namespace pm {
class PhysicsWorld;
class Rigidbody;
}  // namespace pm

namespace pm::vehicle {

class NavigationAgent;

// A waypoint path in a scene, for the computer riders that follow it, and the traffic on it: the
// navigation agents that joined it, which its riders pass rather than ride into.
class WaypointContainer final : public Behaviour {
public:
    explicit WaypointContainer(WaypointPath path) : path_(std::move(path)) {}

    const WaypointPath& Path() const { return path_; }
    // Enabled agents on this path, in the order they joined.
    const std::vector<Ref<NavigationAgent>>& Agents() const { return agents_; }
    // The traffic a rider on `own` sees: every agent but those that move with that body. The agents'
    // places are read once per physics step of own's world, for all the riders that ask in it.
    void GatherTraffic(const Rigidbody* own, std::vector<Traffic>& out);

private:
    friend class NavigationAgent;
    void Join(NavigationAgent& agent);
    void Leave(const NavigationAgent& agent);

    struct Seen {
        Ref<NavigationAgent> agent;
        Traffic traffic;
        const Rigidbody* body;
    };

    WaypointPath path_;
    std::vector<Ref<NavigationAgent>> agents_;
    std::vector<Seen> seen_;
    const PhysicsWorld* seenWorld_ = nullptr;
    std::int64_t seenStep_ = -1;
};

}  // namespace pm::vehicle
