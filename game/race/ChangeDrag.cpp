#include "game/race/ChangeDrag.h"

#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "packages/bike/BikePhysics.h"

namespace pm::game {

void ChangeDrag::OnSceneStart() {
    bikeScript = GetObject().GetComponent<bike::BikePhysics>();
    rg = GetObject().GetComponent<Rigidbody>();
}

void ChangeDrag::Update() {
    // Once the bike no longer obeys its rider (the finish), the finish's own drag brakes it.
    if (!bikeScript || !rg || !bikeScript->activeControl) return;
    rg->SetDrag(bikeScript->grounded ? 0.0f : kAirborneDrag);
}

}  // namespace pm::game
