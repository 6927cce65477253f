/*
 * Keeps the list of agents on a path and answers riders' questions about traffic from one shared
 * snapshot of it. The snapshot is taken again when the physics step, the world or the list
 * changes.
 */
#include "packages/vehicle/WaypointContainer.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/NavigationAgent.h"

namespace pm::vehicle {

// Appends to `out` without clearing it; a null `own` leaves no agent out.
void WaypointContainer::GatherTraffic(const Rigidbody* own, std::vector<Traffic>& out) {
    const PhysicsWorld* world = own ? own->World() : nullptr;
    // Without a world there is no step to compare, so such a call reads the agents afresh.
    if (!world || world != seenWorld_ || world->StepCount() != seenStep_) {
        seen_.clear();
        for (const Ref<NavigationAgent>& ref : agents_)
            if (const NavigationAgent* agent = ref.Get()) seen_.push_back({ref, agent->AsTraffic(), agent->Body()});
        seenWorld_ = world;
        seenStep_ = world ? world->StepCount() : -1;
    }
    // One destroyed since is gone at once.
    for (const Seen& s : seen_)
        if ((!own || s.body != own) && s.agent) out.push_back(s.traffic);
}

void WaypointContainer::Join(NavigationAgent& agent) {
    const Ref<NavigationAgent> ref(&agent);
    if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) agents_.push_back(ref);
    // Drops the snapshot, so that a newcomer is seen even within the current physics step.
    seenStep_ = -1;
}

void WaypointContainer::Leave(const NavigationAgent& agent) {
    // Gone agents leave with it: their handles test false.
    std::erase_if(agents_, [&](const Ref<NavigationAgent>& ref) { return !ref || ref.Get() == &agent; });
    seenStep_ = -1;
}

}  // namespace pm::vehicle
