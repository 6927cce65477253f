#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "game/race/DrivingControls.h"
#include "packages/vehicle/DriverBrain.h"

namespace pm {
class Object;
namespace bike {
class BikePhysics;
}
class Settings;
namespace vehicle {
class WaypointContainer;
}
}  // namespace pm

namespace pm::game {

inline constexpr const char* kAutopilotKey = "race.autopilot";
inline constexpr const char* kAutopilotSkillKey = "race.autopilot_skill";

// The race keys of the settings table (`race.autopilot`, `race.autopilot_skill`).
void RegisterRaceSettings(Settings& settings);

// Rides the player's bike for scripted play and demonstrations: it drives as a computer rider does
// along the race's waypoint path, but only by pressing the four driving buttons, so the bike gets
// what a player's fingers would give it. It drives while engaged and the buttons are shown; the
// settings `race.autopilot` and `race.autopilot_skill` engage it and set its skill, read each frame
// so that a script can switch it during a race. It decides in each physics step, as the computer
// riders do, and presses the buttons each frame before they take their values.
class RaceAutopilot final : public Behaviour {
public:
    DrivingControls controls;
    Ref<Object> bike;  // the player's bike: a bike::BikePhysics on a rigid body
    Ref<vehicle::WaypointContainer> waypoints;
    bool engaged = false;
    float skill = 1;  // 0..1: how close to the grip it takes bends and how late it brakes; 1 is its best
    float grip = 1;   // the road's friction coefficient, as it judges the bends
    std::uint64_t randomSeed = 1;

    // The driving it follows, once it has driven.
    const vehicle::DriverBrain* Brain() const { return brain_.get(); }

protected:
    void Update() override;
    void FixedUpdate() override;
    void OnDisabled() override;

private:
    // Lets go of every button it holds, and starts over with a reaction time when it drives again.
    void Release();
    // Engaged, with a bike, a path and the buttons shown.
    bool Driving() const;
    vehicle::DriverSettings SettingsFor(const bike::BikePhysics& physics) const;

    std::unique_ptr<vehicle::DriverBrain> brain_;
    Ref<vehicle::WaypointContainer> brainPath_;
    std::vector<vehicle::Traffic> traffic_;
    vehicle::DriveInputs want_;  // what the driving asked in the last physics step
    bool holding_ = false;
};

}  // namespace pm::game
