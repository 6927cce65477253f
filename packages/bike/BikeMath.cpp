#include "packages/bike/BikeMath.h"

#include <algorithm>
#include <cmath>

namespace pm::bike {

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kRpmPerRadPerSecond = 60.0f / kTwoPi;

struct CurvePoint {
    float rpm, torque;
};
constexpr std::array<CurvePoint, 5> kTorqueCurve{{{0.0f, 0.5f}, {0.2f, 0.7f}, {0.6f, 1.0f}, {0.85f, 0.92f}, {1.0f, 0.78f}}};
}  // namespace

glm::vec2 ClampToFrictionCircle(glm::vec2 force, float limit) {
    const float length = glm::length(force);
    if (limit <= 0.0f) return glm::vec2(0.0f);
    return length > limit ? force * (limit / length) : force;
}

float LongitudinalGrip(float limit, float lateral) {
    return std::sqrt(std::max(limit * limit - lateral * lateral, 0.0f));
}

float BrakeGripFactor(float lean) {
    const float keep = 1.0f - std::min(std::abs(std::sin(lean)), 1.0f);
    return keep * keep;
}

float LateralTyreForce(float lateralSpeed, float rollingSpeed, float load, float corneringStiffness,
                       float effectiveMass, float dt, float stiffLimit) {
    // Below 1 m/s the slip angle is taken at 1 m/s, so a bike at rest keeps a finite stiffness.
    const float slipStiffness = corneringStiffness * load / std::max(std::abs(rollingSpeed), 1.0f);
    const float stopInOneStep = stiffLimit * effectiveMass / dt;
    return -lateralSpeed * std::min(slipStiffness, stopInOneStep);
}

float SteerCurvature(float steer, float wheelbase, float caster) {
    return std::tan(steer) * std::cos(caster) / wheelbase;
}

float MaxSteerAngle(float speed, float wheelbase, float caster, float maxLean, float lock) {
    const float v2 = speed * speed;
    if (v2 < 1e-6f) return lock;
    // The steer whose curvature at this speed asks exactly the deepest lean: tan δ = L·g·tan λ / (v²·cos caster).
    const float steer = std::atan(wheelbase * kGravity * std::tan(maxLean) / (v2 * std::cos(caster)));
    return std::min(steer, lock);
}

float TargetLean(float speed, float curvature, float maxLean) {
    const float lean = std::atan(speed * speed * curvature / kGravity);
    return std::clamp(lean, -maxLean, maxLean);
}

float GripLean(float mu) {
    return std::atan(0.9f * std::max(mu, 0.0f));
}

float SpringRate(float sprungMass, float frequency) {
    const float omega = kTwoPi * frequency;
    return sprungMass * omega * omega;
}

float DamperRate(float sprungMass, float frequency, float dampingRatio) {
    return 2.0f * dampingRatio * sprungMass * kTwoPi * frequency;
}

float SuspensionForce(float compression, float compressionSpeed, float springRate, float damperRate, float travel) {
    if (compression <= 0.0f) return 0.0f;
    float force = springRate * compression + damperRate * compressionSpeed;
    // Past the end of its travel the suspension meets a stop that takes the rest of a hard landing.
    if (compression > travel) force += 10.0f * springRate * (compression - travel) + 2.0f * damperRate * compressionSpeed;
    return std::max(force, 0.0f);
}

float TorqueShare(float rpmShare) {
    if (rpmShare >= 1.0f) return rpmShare > 1.0f ? 0.0f : kTorqueCurve.back().torque;
    if (rpmShare <= 0.0f) return kTorqueCurve.front().torque;
    for (size_t i = 1; i < kTorqueCurve.size(); ++i) {
        const CurvePoint& a = kTorqueCurve[i - 1];
        const CurvePoint& b = kTorqueCurve[i];
        if (rpmShare <= b.rpm) return a.torque + (b.torque - a.torque) * (rpmShare - a.rpm) / (b.rpm - a.rpm);
    }
    return kTorqueCurve.back().torque;
}

float PeakTorqueFor(float power, float redlineRpm) {
    // Power share p(x) = x·t(x) is quadratic on each linear piece of the curve: its best is at a
    // piece's end or at the vertex inside it.
    float best = 0.0f;
    for (size_t i = 1; i < kTorqueCurve.size(); ++i) {
        const CurvePoint& a = kTorqueCurve[i - 1];
        const CurvePoint& b = kTorqueCurve[i];
        const float slope = (b.torque - a.torque) / (b.rpm - a.rpm);
        const float intercept = a.torque - slope * a.rpm;
        best = std::max({best, a.rpm * a.torque, b.rpm * b.torque});
        if (slope < 0.0f) {
            const float vertex = -intercept / (2.0f * slope);
            if (vertex > a.rpm && vertex < b.rpm) best = std::max(best, vertex * (intercept + slope * vertex));
        }
    }
    const float redlineSpin = redlineRpm / kRpmPerRadPerSecond;
    return power / (best * redlineSpin);
}

float GovernorShare(float speed, float limit, float band) {
    return std::clamp((limit - speed) / band, 0.0f, 1.0f);
}

Gearbox Gearbox::ForTopSpeed(float topSpeed, float topRpm, float wheelRadius, float spread) {
    Gearbox box;
    const float top = topRpm / kRpmPerRadPerSecond / (topSpeed / wheelRadius);
    // First gear is `spread` times top gear; the steps between are equal ratios.
    const float step = std::pow(spread, 1.0f / (kGears - 1));
    for (int i = kGears - 1; i >= 0; --i) box.ratios[i] = top * std::pow(step, static_cast<float>(kGears - 1 - i));
    return box;
}

int Gearbox::Shift(int gear, float rpm, float upRpm, float downRpm) const {
    if (rpm > upRpm && gear < kGears) return gear + 1;
    if (rpm < downRpm && gear > 1) return gear - 1;
    return gear;
}

float WheelRpm(float wheelSpin, float ratio) {
    return std::abs(wheelSpin) * ratio * kRpmPerRadPerSecond;
}

float HitSpeedLoss(glm::vec3 before, glm::vec3 after, glm::vec3 forward) {
    return glm::dot(before - after, forward);
}

}  // namespace pm::bike
