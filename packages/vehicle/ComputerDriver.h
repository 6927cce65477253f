#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/vehicle/DriverBrain.h"

namespace pm::racepos {
class RacePosition;
}

namespace pm::vehicle {

class VehicleController;
class WaypointContainer;

// A computer rider's driving: it rides its vehicle controller's bike along a waypoint path, with the
// inputs a player would give (DriverBrain says how). Its controller asks it for the inputs in each
// fixed step while the controller is externally controlled and may be ridden; disabled, it gives
// none. When its scene starts it takes its controller's control (sets it externally controlled).
// With a race position on its object, that is where its laps come from, and a put-back never stands
// past a checkpoint of the lap it has not passed.
//
// Settings may change at any time; a value that is not usable is refused with one error line naming
// the rider, and the field goes back to the value it drives with.
class ComputerDriver final : public Behaviour {
public:
    // The path it rides.
    Ref<WaypointContainer> waypointsContainer;
    float maximumSpeed = 100.0f;  // km/h: the most it asks of its bike
    float skill = 0.8f;           // 0..1: how close to the grip it takes bends, how late it brakes
    float grip = 1.0f;            // friction coefficient of the road, as it judges the bends
    // Put back when far off the road for a while (DriverBrain); off, it finds its own way back.
    bool putBackOffRoad = false;
    // Seeds its own random stream when it first drives a path (reaction, line, input pace).
    std::uint64_t randomSeed = 0;

    // Written in each step it drives; 0 while its rider is held.
    float steerInput = 0;     // -1..1, right positive
    float brakeInput = 0;     // 0..1
    float throttleInput = 0;  // 0..1
    // Laps completed: its race position's count in a race, else along its own path.
    std::int32_t lap = 0;
    std::int32_t waypointsPassed = 0;  // waypoints passed going forward along its path, every lap counted

    // Its driving on the current path, once it has driven it.
    const DriverBrain* Brain() const { return brain_.get(); }

protected:
    void OnCreated() override;
    void OnSceneStart() override;

private:
    friend class VehicleController;
    // The step's inputs for its controller's bike; nothing without a path to ride.
    std::optional<DriveInputs> Decide(VehicleController& controller, float dt);
    // Its rider is held: the next release starts with a reaction time.
    void Hold();
    DriverSettings TakeSettings(const VehicleController& controller);

    // Where the put-back the brain asks for stands, with the race's checkpoints kept.
    Placement PutBackSpot(const Placement& asked);

    std::unique_ptr<DriverBrain> brain_;
    Ref<racepos::RacePosition> position_;
    Ref<WaypointContainer> brainPath_;
    DriverSettings applied_;
    std::vector<Traffic> traffic_;  // scratch, kept to spare an allocation per step
    bool reportedNoPath_ = false;
};

}  // namespace pm::vehicle
