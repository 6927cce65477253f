/*
 * Turns trigger contacts into gate passes, and passes into calls on RacingGameplay. PlaceGates
 * puts the three gate components on the track's objects. From then on each gate keeps its own list
 * of the colliders inside it, filled on enter and emptied on exit, and calls Passed when a rider's
 * last collider has left.
 */
#include "game/race/LapCheckpoint.h"

#include <algorithm>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RacingGameplay.h"

namespace pm::game {

namespace {

// Colliders of one body lead to the same object; one without a body counts as no rider.
Object* RiderOf(const Collider& collider) {
    Rigidbody* body = collider.AttachedRigidbody();
    return body ? &body->GetObject() : nullptr;
}

void AddGate(Object& on, LapCheckpoint::Gate role, RacingGameplay& racing) {
    auto& gate = on.AddComponent<LapCheckpoint>();
    gate.gate = role;
    gate.racing = &racing;
}

}  // namespace

bool LapCheckpoint::PlaceGates(RacingGameplay& racing, Object* line, const std::vector<Object*>& checkpoints) {
    if (!line || checkpoints.empty()) {
        Log::Error("race: the track has no start line or no checkpoints; the lap counter cannot count laps");
        return false;
    }
    AddGate(*line, Gate::Line, racing);
    // With one checkpoint it is both: passing it arms the lap in one go.
    const size_t count = checkpoints.size();
    // Integer division rounds toward the start: five checkpoints give index 2, four give index 1,
    // and one gives index 0, the same object as the end gate.
    AddGate(*checkpoints[(count - 1) / 2], Gate::Middle, racing);
    AddGate(*checkpoints[count - 1], Gate::End, racing);
    return true;
}

void LapCheckpoint::OnTriggerEnter(Collider& other) {
    Object* rider = RiderOf(other);
    if (!rider) return;
    // A collider taken out of the world while inside leaves no exit behind.
    std::erase_if(inside_, [](const Inside& in) { return !in.rider || !in.collider; });
    inside_.push_back({rider, &other});
}

void LapCheckpoint::OnTriggerExit(Collider& other) {
    const Ref<Collider> leaving(&other);
    const auto at = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& in) { return in.collider == leaving; });
    if (at == inside_.end()) return;
    Object* rider = at->rider.Get();
    inside_.erase(at);
    if (!rider) return;
    const Ref<Object> who(rider);
    // With two colliders of a bike in the gate, the first to leave finds the second still listed
    // and reports nothing; the second finds none and reports one pass.
    const bool stillInside = std::any_of(inside_.begin(), inside_.end(),
                                         [&](const Inside& in) { return in.rider == who && in.collider; });
    if (!stillInside) Passed(*rider);
}

void LapCheckpoint::Passed(Object& rider) {
    RacingGameplay* lapCounter = racing.Get();
    if (!lapCounter) return;
    const bool player = rider.Tag() == "Player";
    switch (gate) {
        case Gate::Line:
            if (player) {
                // The lap is counted before ResetWay, while what the middle and end gates reported
                // still stands.
                lapCounter->IncreaseLap();
                lapCounter->ResetWay();
            } else {
                lapCounter->CountEnemyLap(rider);
            }
            break;
        case Gate::Middle:
            if (player) lapCounter->MidWay();
            break;
        case Gate::End:
            if (player) lapCounter->PostWay();
            break;
    }
}

}  // namespace pm::game
