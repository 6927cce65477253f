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
//
// It judges the road's grip by what its tyres feel, as a careful rider does: a surface with less grip
// than it judged (loose snow, ice) is taken at once, one with more only once it has ridden on it for a
// while. Where a computer rider would be put back on the road (slow for a while though it wants to go),
// it backs off by the brake button, which reverses a stopped bike, steering so that its nose turns back
// toward the path, and then rides on.
class RaceAutopilot final : public Behaviour {
public:
    DrivingControls controls;
    Ref<Object> bike;  // the player's bike: a bike::BikePhysics on a rigid body
    Ref<vehicle::WaypointContainer> waypoints;
    bool engaged = false;
    float skill = 1;  // 0..1: how close to the grip it takes bends and how late it brakes; 1 is its best
    // The road's friction coefficient as it judges the bends: set its first guess; it follows the
    // surface under its wheels from then on.
    float grip = 1;
    std::uint64_t randomSeed = 1;

    // The driving it follows, once it has driven.
    const vehicle::DriverBrain* Brain() const { return brain_.get(); }
    // Backing off from where it got stuck.
    bool BackingOff() const { return backedFor_ >= 0; }

    // Seconds on a grippier surface before it trusts that grip.
    static constexpr float kTrustSeconds = 3.0f;
    // It backs off for this long at least, until its nose is within kRideOnAngle of the way back to
    // the path, and for kMaxBackOff at most.
    static constexpr float kMinBackOff = 1.0f, kMaxBackOff = 3.5f;
    static constexpr float kRideOnAngle = 0.5f;  // radians
    // How far ahead along the path (m) the point is that it turns its nose toward.
    static constexpr float kRejoinAhead = 10.0f;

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
    // Takes in the grip its tyres felt in this step.
    void JudgeGrip(const bike::BikePhysics& physics, float dt);
    // The inputs that back the bike away, its nose turning toward the path; false once it rides on.
    bool BackOff(const vehicle::RiderState& state, float dt);

    std::unique_ptr<vehicle::DriverBrain> brain_;
    Ref<vehicle::WaypointContainer> brainPath_;
    std::vector<vehicle::Traffic> traffic_;
    vehicle::DriveInputs want_;  // what the driving asked in the last physics step
    bool holding_ = false;
    float trustedFor_ = 0;  // seconds on surfaces grippier than it judges
    float feltLowest_ = 0;  // the least grip felt in that time
    float backedFor_ = -1;  // seconds it has backed off; negative while it rides
    int putBacksSeen_ = 0;  // the bike's put-backs by the race it has started over from
};

}  // namespace pm::game
