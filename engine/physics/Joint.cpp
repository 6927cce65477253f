/*
 * Enters a joint into the physics world of its object's scene when enabled and takes it out when
 * disabled or destroyed; record_ is its link to that world.
 */
#include "engine/physics/Joint.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/platform/Log.h"

namespace pm {

Joint::~Joint() {
    if (record_) record_->world->impl_->Remove(record_);
}

void Joint::OnEnabled() {
    auto* physics = GetEngine().FindService<PhysicsSystem>();
    if (!physics) {
        Log::Error(fmt::format("Joint on \"{}\" is not simulated: the engine has no physics system.", GetObject().Name()));
        return;
    }
    record_ = physics->WorldOf(GetObject()).impl_->Add(*this);
}

void Joint::OnDisabled() {
    // Still null when OnEnabled found no physics system: nothing to remove.
    if (!record_) return;
    record_->world->impl_->Remove(record_);
    record_ = nullptr;
}

}  // namespace pm
