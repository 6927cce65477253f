#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/bike/BikeModel.h"

namespace pm {
class Rigidbody;
}

namespace pm::bike {

// The player's bike: a behaviour that rides the bike model on the rigid body of its object (give the
// object one with AddBikeBody first). The game writes the inputs and the settings into the fields
// below at any time; each fixed step hands them to the model, which checks them: a value refused
// (not finite, or a setting out of range) is one error line, and the field goes back to the value the
// bike rides with.
class BikePhysics final : public Behaviour {
public:
    explicit BikePhysics(const BikeSettings& settings = {});

    float accelFwd = 0.0f;     // throttle, 0..1
    float accelBack = 0.0f;    // brake, or reverse once stopped: 0..-1
    float steerAmount = 0.0f;  // -1 left .. 1 right
    float maxTurn;             // see BikeSettings
    float LimitForwardSpeed;   // km/h
    float enginePower;         // kW
    bool activeControl = true;  // false: the bike stops obeying the inputs

    // Written by each step, for the game to read: a wheel touches the ground.
    bool grounded = false;

    BikeModel& Model() { return model_; }
    const BikeModel& Model() const { return model_; }
    const BikeState& State() const { return model_.State(); }

protected:
    void OnCreated() override;
    void FixedUpdate() override;

private:
    void TakeSettings();
    void TakeInputs();

    BikeModel model_;
    Ref<Rigidbody> body_;
};

}  // namespace pm::bike
