#include "game/race/AIBikeHandler.h"

#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/AIBikeAnimation.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {
namespace {

// Riders obey their inputs, and their figures' hands and feet hold the grips and pegs, or neither.
void SetControl(const std::vector<Ref<Object>>& riders, bool canControl) {
    for (const Ref<Object>& rider : riders) {
        if (!rider) continue;
        if (auto* controller = rider->GetComponent<vehicle::VehicleController>()) controller->canControl = canControl;
        if (auto* figure = rider->GetComponentInChildren<AIBikeAnimation>()) figure->ikActive = canControl;
    }
}

}  // namespace

AIBikeHandler* AIBikeHandler::Static = nullptr;

AIBikeHandler::~AIBikeHandler() {
    if (Static == this) Static = nullptr;
}

void AIBikeHandler::OnCreated() { Static = this; }

void AIBikeHandler::StartAI() { SetControl(AIBikes, true); }

void AIBikeHandler::StopAI() { SetControl(AIBikes, false); }

}  // namespace pm::game
