/*
 * Carries values between public fields and the model that simulates the bike. Each fixed step
 * hands changed fields to the model, steps it on the rigid body found at creation, then copies
 * back the ground contact. The model's values win: a refused field is overwritten from them.
 */
#include "packages/bike/BikePhysics.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm::bike {

BikePhysics::BikePhysics(const BikeSettings& settings)
    : maxTurn(settings.maxTurn),
      LimitForwardSpeed(settings.LimitForwardSpeed),
      enginePower(settings.enginePower),
      model_("bike", settings) {
    // Settings the model refused leave it on its defaults: the fields show what it rides with.
    maxTurn = model_.Settings().maxTurn;
    LimitForwardSpeed = model_.Settings().LimitForwardSpeed;
    enginePower = model_.Settings().enginePower;
}

void BikePhysics::OnCreated() {
    model_.SetName(GetObject().Name());
    // Looked up only here, so a rigid body added to the object later is not picked up.
    body_ = GetObject().GetComponent<Rigidbody>();
    if (!body_) Log::Error(fmt::format("Bike \"{}\": the object has no rigid body; the bike cannot ride", GetObject().Name()));
}

void BikePhysics::TakeSettings() {
    const BikeSettings& now = model_.Settings();
    // NaN compares unequal to everything, so it reaches the setter; restoring the field then stops
    // the same error repeating each step.
    if (maxTurn != now.maxTurn && !model_.SetMaxTurn(maxTurn)) maxTurn = now.maxTurn;
    if (LimitForwardSpeed != now.LimitForwardSpeed && !model_.SetLimitForwardSpeed(LimitForwardSpeed))
        LimitForwardSpeed = now.LimitForwardSpeed;
    if (enginePower != now.enginePower && !model_.SetEnginePower(enginePower)) enginePower = now.enginePower;
}

void BikePhysics::TakeInputs() {
    const BikeInput& now = model_.Input();
    if (accelFwd != now.accelFwd && !model_.SetAccelFwd(accelFwd)) accelFwd = now.accelFwd;
    if (accelBack != now.accelBack && !model_.SetAccelBack(accelBack)) accelBack = now.accelBack;
    if (steerAmount != now.steerAmount && !model_.SetSteerAmount(steerAmount)) steerAmount = now.steerAmount;
}

void BikePhysics::FixedUpdate() {
    Rigidbody* body = body_.Get();
    // Without a body the fields stay unchecked and grounded keeps its last value.
    if (!body) return;
    TakeSettings();
    TakeInputs();
    model_.SetActiveControl(activeControl);
    model_.Step(*body, GetEngine().GetTime().DeltaTime());
    grounded = model_.State().grounded;
}

}  // namespace pm::bike
