/*
 * Connects a scene's computer rider to a DriverBrain, which does the actual driving. For each step
 * Decide checks that there is a path and a body, turns the public fields into DriverSettings,
 * builds or updates the brain, then hands it the rider's state and the nearby traffic. The
 * resulting inputs are returned to the caller and mirrored in the public fields. When the brain
 * gives up on a position, the spot may first be moved to suit the race's checkpoints, and the
 * controller then places the bike there.
 */
#include "packages/vehicle/ComputerDriver.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "packages/bike/BikeMath.h"
#include "packages/racepos/RacePosition.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::vehicle {

namespace {

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void ComputerDriver::OnCreated() {
    if (VehicleController* controller = GetObject().GetComponent<VehicleController>()) controller->driver_ = this;
}

void ComputerDriver::OnSceneStart() {
    position_ = GetObject().GetComponent<racepos::RacePosition>();
    if (VehicleController* controller = GetObject().GetComponent<VehicleController>())
        controller->externallyControlled = true;
}

void ComputerDriver::Hold() {
    // There is no brain until the first Decide that finds both a path and a body, so a hold may
    // come before one exists.
    if (brain_) brain_->Hold();
    steerInput = brakeInput = throttleInput = 0;
}

Placement ComputerDriver::PutBackSpot(const Placement& asked) {
    const racepos::RacePosition* position = position_.Get();
    const racepos::RaceTrack* track = position ? position->track.Get() : nullptr;
    if (!track) return asked;
    const float distance = position->PutBackDistance();
    // An equal distance means the race does not move the rider, so the brain's own spot stands,
    // including its offset across the road. Otherwise the spot lies on the race track's line.
    if (distance == position->Distance()) return asked;
    const Placement spot{track->Path().PointAt(distance), track->Path().DirectionAt(distance)};
    // The brain had already located itself at the spot it asked for; without this its segment and
    // line offset would still belong there.
    brain_->PutBackMovedTo(spot.position);
    return spot;
}

DriverSettings ComputerDriver::TakeSettings(const VehicleController& controller) {
    // Writing the kept value back into the public field means a bad setting is logged once, not in
    // every step.
    const auto refuse = [&](const char* field, float& value, float keep, const char* wanted) {
        Log::Error(fmt::format("vehicle: computer driver \"{}\": {} {} is not {}; it keeps {}", GetObject().Name(),
                               field, value, wanted, keep));
        value = keep;
    };
    DriverSettings next = applied_;
    // The test is negated so that NaN, which fails every comparison, is refused too. The fallback
    // converts back to km/h: 27.78 m/s gives 100.
    if (!(std::isfinite(maximumSpeed) && maximumSpeed > 0))
        refuse("maximumSpeed", maximumSpeed, applied_.topSpeed * 3.6f, "a positive speed in km/h");
    if (!(skill >= 0 && skill <= 1)) refuse("skill", skill, applied_.skill, "in 0..1");
    if (!(std::isfinite(grip) && grip > 0)) refuse("grip", grip, applied_.grip, "a positive friction coefficient");
    next.topSpeed = maximumSpeed / 3.6f;
    next.skill = skill;
    next.grip = grip;
    next.putBackOffRoad = putBackOffRoad;
    // How the bike's steering turns it, for the steer input that rides a curvature.
    const bike::BikeSettings& bike = controller.Bike().Settings();
    constexpr float kRadians = 3.14159265f / 180;
    next.maxLean = bike.MaxLean();
    next.lockCurvature = bike::SteerCurvature(bike.steerLockDegrees * kRadians, bike.wheelbase, bike.casterDegrees * kRadians);
    return next;
}

std::optional<DriveInputs> ComputerDriver::Decide(VehicleController& controller, float dt) {
    WaypointContainer* path = waypointsContainer.Get();
    if (!path) {
        if (!reportedNoPath_)
            Log::Error(fmt::format("vehicle: computer driver \"{}\" has no waypoint path to ride; set its waypointsContainer",
                                   GetObject().Name()));
        reportedNoPath_ = true;
        return std::nullopt;
    }
    // Finding a path re-arms the error, so losing it later is reported again.
    reportedNoPath_ = false;
    Rigidbody* body = controller.Body();
    if (!body) return std::nullopt;

    const DriverSettings settings = TakeSettings(controller);
    // Another path needs a new brain, which restarts its random stream, laps and waypoint count;
    // changed settings alone go through SetSettings and keep them.
    if (!brain_ || brainPath_.Get() != path) {
        brain_ = std::make_unique<DriverBrain>(path->Path(), randomSeed, settings);
        brainPath_ = path;
    } else if (settings.topSpeed != applied_.topSpeed || settings.skill != applied_.skill ||
               settings.grip != applied_.grip || settings.maxLean != applied_.maxLean ||
               settings.lockCurvature != applied_.lockCurvature || settings.putBackOffRoad != applied_.putBackOffRoad) {
        brain_->SetSettings(settings);
    }
    // Stored only once the brain has accepted them, as it throws on unusable settings.
    applied_ = settings;

    const bike::BikeState& bike = controller.Bike().State();
    const RiderState rider{body->Position(), body->Rotation() * glm::vec3(0, 0, 1), body->Velocity(), bike.grounded,
                           !bike.fallen};
    // The physics world puts back a body whose pose is not finite: this is a step it has not yet.
    if (!Finite(rider.position) || !Finite(rider.velocity)) return std::nullopt;
    traffic_.clear();
    path->GatherTraffic(body, traffic_);
    const DriveDecision decision = brain_->Drive(rider, traffic_, dt);
    if (decision.putBack) {
        const Placement spot = PutBackSpot(*decision.putBack);
        controller.PutAt(spot.position, spot.forward);
    }
    throttleInput = decision.inputs.throttle;
    brakeInput = decision.inputs.brake;
    steerInput = decision.inputs.steer;
    const racepos::RacePosition* position = position_.Get();
    lap = position ? position->LapsCompleted() : brain_->Lap();
    waypointsPassed = brain_->WaypointsPassed();
    return decision.inputs;
}

}  // namespace pm::vehicle
