#include "game/race/AIBikeHandler.h"

#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {
namespace {

void SetControl(const std::vector<Ref<Object>>& riders, bool canControl) {
    for (const Ref<Object>& rider : riders)
        if (rider)
            if (auto* controller = rider->GetComponent<vehicle::VehicleController>()) controller->canControl = canControl;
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
