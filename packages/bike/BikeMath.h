#pragma once
#include <array>

#include <glm/glm.hpp>

// The motorbike's formulas, free of any world: tyre grip, steering and lean, suspension, engine.
// Angles are radians, speeds m/s, forces N. A positive lean or steer angle is to the right.
namespace pm::bike {

constexpr float kGravity = 9.81f;

// --- tyres ---

// A tyre's force (longitudinal, lateral) kept inside its friction circle of radius `limit` (μ·N):
// a force outside is scaled down along its own direction, so the two keep their proportion.
glm::vec2 ClampToFrictionCircle(glm::vec2 force, float limit);
// What the circle leaves for the longitudinal force once the lateral one has its share.
float LongitudinalGrip(float limit, float lateral);
// Share of the grip the brakes may use at a lean: (1 - |sin lean|)², 1 upright, about 0.09 at 45°.
float BrakeGripFactor(float lean);
// The lateral force (toward +lateral) that resists a contact patch sliding sideways at `lateralSpeed`
// while rolling at `rollingSpeed`: a cornering stiffness (per unit load and radian of slip) times the
// load and the slip angle; at low speed the slip angle loses meaning, so the force is held to the
// share `stiffLimit` of what would stop the slide within one step for the `effectiveMass` there.
float LateralTyreForce(float lateralSpeed, float rollingSpeed, float load, float corneringStiffness,
                       float effectiveMass, float dt, float stiffLimit);

// --- steering and lean ---

// Curvature (1/m) of the path a steering angle asks for, on a bike of this wheelbase and caster.
float SteerCurvature(float steer, float wheelbase, float caster);
// The largest steering angle at `speed` whose turn needs no more than `maxLean`: at speed a full steer
// is a lean, not a flip; at walking pace the lock is the limit.
float MaxSteerAngle(float speed, float wheelbase, float caster, float maxLean, float lock);
// The lean that balances a turn of `curvature` at `speed` (atan(v²·κ / g)), within ±maxLean.
float TargetLean(float speed, float curvature, float maxLean);
// The deepest lean a surface of friction `mu` holds, with a margin kept for the tyres to steer.
float GripLean(float mu);

// --- suspension ---

// Spring rate (N/m) and damper rate (N·s/m) that give a sprung mass this natural frequency (Hz) and
// damping ratio.
float SpringRate(float sprungMass, float frequency);
float DamperRate(float sprungMass, float frequency, float dampingRatio);
// The push of a suspension compressed by `compression` (m, 0 fully extended) closing at
// `compressionSpeed` (m/s): spring and damper within `travel`, then a bump stop ten times as stiff.
// Never pulls.
float SuspensionForce(float compression, float compressionSpeed, float springRate, float damperRate, float travel);

// --- engine ---

// Torque (share of the peak) over engine speed (share of the red line): a rise to the peak at 60 % and
// a fall toward the red line. Linear between its points; nothing above the red line.
float TorqueShare(float rpmShare);
// The peak torque (N·m) of an engine of `power` (W) at its best point below the red line (rpm).
float PeakTorqueFor(float power, float redlineRpm);
// Share of the drive the speed limit leaves: full below `limit - band`, none at the limit.
float GovernorShare(float speed, float limit, float band);

// An automatic gearbox: overall ratios (engine turns per wheel turn), first gear first.
struct Gearbox {
    static constexpr int kGears = 6;
    std::array<float, kGears> ratios{};
    // Ratios spaced evenly (geometric) so that top gear reaches `topSpeed` (m/s) at `topRpm`.
    static Gearbox ForTopSpeed(float topSpeed, float topRpm, float wheelRadius, float spread);
    // The gear to ride in next: up past `upRpm`, down below `downRpm`, one gear at a time.
    int Shift(int gear, float rpm, float upRpm, float downRpm) const;
};

// Engine speed (rpm) for a wheel turning at `wheelSpin` (rad/s) through `ratio`.
float WheelRpm(float wheelSpin, float ratio);

// m/s of speed along the bike's own `forward` (a unit vector) lost from velocity `before` to `after`:
// what a head-on hit takes, and a landing on ground the bike lines up with (its blow is along the
// ground's normal, across the bike) does not.
float HitSpeedLoss(glm::vec3 before, glm::vec3 after, glm::vec3 forward);

}  // namespace pm::bike
