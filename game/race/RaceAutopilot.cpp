#include "game/race/RaceAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Settings.h"
#include "game/race/CrashRecovery.h"
#include "game/race/RaceRecorder.h"
#include "game/race/RaceSeed.h"
#include "packages/bike/BikeMath.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/WaypointContainer.h"

namespace pm::game {

using Presser = Controller_bike_yul::Presser;

void RegisterRaceSettings(Settings& settings) {
    settings.Register(SettingKey::Bool(kAutopilotKey, false,
                                       "Ride the player's bike by the autopilot: it presses the driving buttons "
                                       "along the track (the script steps autopilot on and autopilot off switch it)."));
    settings.Register(SettingKey::Float(kAutopilotSkillKey, 1.0, 0.0, 1.0,
                                        "How well the autopilot rides: 1 as fast as it can, 0 slowly and braking "
                                        "early."));
    settings.Register(SettingKey::Bool(kRecordKey, false,
                                       "Keep every race as a replay in the data folder's replays/ (the pause "
                                       "panel's SAVE REPLAY keeps one race)."));
    // Up to 2^53: a setting's bounds are kept as doubles, which hold whole numbers exactly only that far.
    settings.Register(SettingKey::Int(kRaceSeedKey, 0, 0, std::int64_t{1} << 53,
                                      "The seed every race rides on (the riders' speeds, tricks and drivers, the "
                                      "autopilot, the random cameras and skies); 0 draws a fresh one for each "
                                      "race, and a scripted run (--script) then rides on seed 1."));
}

bool RaceAutopilot::Driving() const {
    const Object* rider = bike.Get();
    return engaged && rider && rider->GetComponent<bike::BikePhysics>() && rider->GetComponent<Rigidbody>() &&
           waypoints && controls.Live();
}

void RaceAutopilot::Update() {
    if (const Settings* settings = GetEngine().FindService<Settings>()) {
        engaged = settings->GetBool(kAutopilotKey);
        skill = static_cast<float>(settings->GetFloat(kAutopilotSkillKey));
    }
    if (!Driving()) {
        Release();
        return;
    }
    // Each button is held while its value is below what the driving asks of it (and all along for a
    // full ask), so the values follow the asked ones within one frame's rise.
    const auto below = [](const Ref<Controller_bike_yul>& button, float target) {
        return target > 0 && (button.Get()->input < target || target >= 1);
    };
    controls.Hold(Presser::Autopilot, below(controls.gas, want_.throttle), below(controls.brake, want_.brake),
                  below(controls.left, -want_.steer), below(controls.right, want_.steer));
    holding_ = true;
}

void RaceAutopilot::OnDisabled() { Release(); }

void RaceAutopilot::Release() {
    if (brain_) brain_->Hold();
    want_ = {};
    backedFor_ = -1;
    if (!holding_) return;
    controls.Hold(Presser::Autopilot, false, false, false, false);
    holding_ = false;
}

vehicle::DriverSettings RaceAutopilot::SettingsFor(const bike::BikePhysics& physics) const {
    const bike::BikeSettings& ridden = physics.Model().Settings();
    constexpr float kRadians = 3.14159265f / 180;
    vehicle::DriverSettings settings;
    settings.topSpeed = ridden.LimitForwardSpeed / 3.6f;
    settings.skill = std::clamp(skill, 0.0f, 1.0f);
    settings.grip = grip;
    settings.maxLean = ridden.MaxLean();
    settings.lockCurvature =
        bike::SteerCurvature(ridden.steerLockDegrees * kRadians, ridden.wheelbase, ridden.casterDegrees * kRadians);
    return settings;
}

void RaceAutopilot::JudgeGrip(const bike::BikePhysics& physics, float dt) {
    float felt = 0;
    for (const bike::WheelState& wheel : physics.State().wheels)
        if (wheel.contact && wheel.grip > 0) felt = felt > 0 ? std::min(felt, wheel.grip) : wheel.grip;
    if (felt <= 0) return;  // in the air it feels nothing
    if (felt < grip) {
        grip = felt;
        trustedFor_ = 0;
        return;
    }
    if (felt == grip) {
        trustedFor_ = 0;
        return;
    }
    feltLowest_ = trustedFor_ > 0 ? std::min(feltLowest_, felt) : felt;
    trustedFor_ += dt;
    if (trustedFor_ < kTrustSeconds) return;
    grip = feltLowest_;
    trustedFor_ = 0;
}

bool RaceAutopilot::BackOff(const vehicle::RiderState& state, float dt) {
    const vehicle::WaypointPath& path = waypoints.Get()->Path();
    const glm::vec3 toPath = path.PointAt(brain_->Distance() + kRejoinAhead, 0) - state.position;
    const glm::vec2 nose(state.forward.x, state.forward.z), way(toPath.x, toPath.z);
    // Positive where the way back lies to the right of the nose.
    const float angle = std::atan2(nose.y * way.x - nose.x * way.y, glm::dot(nose, way));
    backedFor_ += dt;
    if ((backedFor_ >= kMinBackOff && std::abs(angle) < kRideOnAngle) || backedFor_ >= kMaxBackOff) {
        backedFor_ = -1;
        brain_->Hold();  // it sets off again after a reaction time
        return false;
    }
    // Backing up, the steering turns the nose the other way.
    want_ = {.throttle = 0, .brake = 1, .steer = angle > 0 ? -1.0f : 1.0f};
    return true;
}

void RaceAutopilot::FixedUpdate() {
    if (!Driving()) return;
    auto* physics = bike.Get()->GetComponent<bike::BikePhysics>();
    Rigidbody* body = bike.Get()->GetComponent<Rigidbody>();
    vehicle::WaypointContainer* path = waypoints.Get();
    const float dt = GetEngine().GetTime().DeltaTime();
    JudgeGrip(*physics, dt);
    const vehicle::DriverSettings settings = SettingsFor(*physics);
    if (!brain_ || brainPath_.Get() != path) {
        brain_ = std::make_unique<vehicle::DriverBrain>(path->Path(), randomSeed, settings);
        brainPath_ = path;
    } else if (settings.topSpeed != brain_->Settings().topSpeed || settings.skill != brain_->Settings().skill ||
               settings.grip != brain_->Settings().grip) {
        brain_->SetSettings(settings);
    }
    const vehicle::RiderState state{body->Position(), body->Rotation() * glm::vec3(0, 0, 1), body->Velocity(),
                                    physics->State().grounded, !physics->State().fallen};
    // The physics puts back a body whose pose is not finite: this is a step it has not yet.
    const auto finite = [](glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    if (!finite(state.position) || !finite(state.forward) || !finite(state.velocity)) return;
    // Put back on the road by the race, it starts over from there: the wait that brought it there,
    // or a back-off under way, belongs to the place it left.
    if (const auto* recovery = bike.Get()->GetComponent<CrashRecovery>();
        recovery && recovery->PutBacks() != putBacksSeen_) {
        putBacksSeen_ = recovery->PutBacks();
        backedFor_ = -1;
        brain_->Hold();
        brain_->PutBackMovedTo(state.position);
    }
    traffic_.clear();
    path->GatherTraffic(body, traffic_);
    if (BackingOff() && BackOff(state, dt)) return;
    // A player's bike is never put back on the road by a hand from above: where the driving gives up
    // on its position, it backs off instead.
    const vehicle::DriveDecision decision = brain_->Drive(state, traffic_, dt);
    want_ = decision.inputs;
    if (decision.putBack) {
        backedFor_ = 0;
        BackOff(state, dt);
    }
}

}  // namespace pm::game
