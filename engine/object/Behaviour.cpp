/*
 * Keeps a behaviour's enabled flag and the routines it started, and leaves the rest to the engine,
 * which runs the enable hooks, steps the routines and holds the delayed calls. Starting a routine
 * needs an active, unmarked owner, while delayed calls are added without that check. Stopping goes
 * by ownership: routines through the list kept here, delayed calls through the owner stored with
 * them.
 */
#include "engine/object/Behaviour.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"

namespace pm {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GetEngine().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !IsMarkedForDestruction() && GetObject().ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!GetObject().ActiveInHierarchy() || IsMarkedForDestruction()) {
        Log::Error(fmt::format("Routine cannot start on \"{}\": the object is not active in the hierarchy.",
                               GetObject().Name()));
        return {};
    }
    // Drops ended routines before adding one, so the list does not grow with each start. A routine
    // that ends during its first run is not stored at all.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->ended; });
    auto state = GetEngine().Routines().Start(this, GetObject().Name(), std::move(routine));
    if (!state->ended) routines_.push_back(state);
    return RoutineHandle(std::move(state));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    // An empty handle, or one for another behaviour's routine, is ignored.
    if (handle.state_ && handle.state_->owner == this) GetEngine().Routines().Stop(*handle.state_);
}

void Behaviour::StopAllRoutines() {
    // Taken out first, so nothing that runs while a routine stops can change the list being
    // walked.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& state : routines) GetEngine().Routines().Stop(*state);
}

Behaviour::DelayedCallId Behaviour::Invoke(std::function<void()> call, float delaySeconds) {
    return GetEngine().AddDelayedCall(*this, std::move(call), SecondsToMicros(delaySeconds), 0);
}

Behaviour::DelayedCallId Behaviour::InvokeRepeating(std::function<void()> call, float delaySeconds,
                                                    float repeatSeconds) {
    int64_t period = SecondsToMicros(repeatSeconds);
    if (period <= 0) {
        Log::Error(fmt::format("InvokeRepeating on \"{}\" needs a repeat time above 0 s (got {}); it runs once.",
                               GetObject().Name(), repeatSeconds));
        period = 0;
    }
    return GetEngine().AddDelayedCall(*this, std::move(call), SecondsToMicros(delaySeconds), period);
}

void Behaviour::CancelInvoke(DelayedCallId id) { GetEngine().CancelDelayedCall(id); }
void Behaviour::CancelInvokes() { GetEngine().CancelDelayedCalls(*this); }
bool Behaviour::IsInvoking() const { return GetEngine().HasDelayedCalls(*this); }

}  // namespace pm
