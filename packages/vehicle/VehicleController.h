#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/bike/BikeModel.h"

namespace pm {
class Rigidbody;
}

// The vehicle package: computer riders that follow waypoint paths. A computer rider rides the bike
// model of packages/bike, as the player does, and its paths are the centre lines of packages/racepos.
namespace pm::vehicle {

class ComputerDriver;

// A computer rider's vehicle: the bike model on the rigid body of its object (give the object one
// with bike::AddBikeBody first), ridden in each fixed step with the inputs of its computer driver
// while externally controlled, or with its own `input` otherwise.
class VehicleController final : public Behaviour {
public:
    explicit VehicleController(const bike::BikeSettings& settings = {});

    // The rider obeys its inputs; while false the bike stands (or coasts) with its rider balancing it.
    bool canControl = true;
    // The inputs come from the computer driver on its object; off, from `input`.
    bool externallyControlled = false;
    // Its own inputs, for whoever rides it while it is not externally controlled. A value the bike
    // refuses (one error line) goes back to the one it rides with.
    bike::BikeInput input;

    // Written in each fixed step.
    bool isGrounded = false;
    float speed = 0;  // km/h

    // Stops the engine: no more drive, while brakes and steering still work. StartEngine restarts it.
    void KillEngine() { engineRunning_ = false; }
    void StartEngine() { engineRunning_ = true; }
    bool EngineRunning() const { return engineRunning_; }

    bike::BikeModel& Bike() { return model_; }
    const bike::BikeModel& Bike() const { return model_; }
    // The chassis, once the controller has found it on its object.
    Rigidbody* Body() const { return body_.Get(); }
    // Puts the bike upright and at rest on the road at `roadPoint`, facing `forward`.
    void PutAt(glm::vec3 roadPoint, glm::vec3 forward);

protected:
    void OnCreated() override;
    void FixedUpdate() override;

private:
    friend class ComputerDriver;

    bike::BikeModel model_;
    Ref<Rigidbody> body_;
    Ref<ComputerDriver> driver_;
    bool engineRunning_ = true;
};

}  // namespace pm::vehicle
