#include "packages/bike/BikeModel.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm::bike {

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kKmh = 3.6f;
constexpr float kAirDensity = 1.2f;
constexpr float kDownforceSpeed = 200.0f / kKmh;  // the speed `downforce` is given at
constexpr float kGovernorBand = 1.0f / kKmh;      // the drive fades over the last 1 km/h to the limit
constexpr float kOverLimitTime = 0.25f;           // s to pull a bike above its limit back to it
constexpr float kStiffShare = 0.5f;               // of what would stop a patch's slide in one step
constexpr float kSpinSlip = 4.0f;                 // m/s of wheel spin when the drive asks twice the grip
constexpr float kAirSpinDecay = 0.5f;             // 1/s: a wheel in the air slowing down
constexpr float kAirSpinUp = 150.0f;              // rad/s² of a rear wheel revved in the air
constexpr float kRpmPerRadPerSecond = 60.0f / kTwoPi;
constexpr float kWheelieStart = glm::radians(6.0f), kWheelieBand = glm::radians(10.0f);
constexpr float kLaunchRpmShare = 0.45f;          // the clutch lets the engine rev this far at a standstill
constexpr float kUpshiftShare = 0.92f, kDownshiftShare = 0.5f, kTopGearShare = 0.9f;
constexpr float kReverseForce = 0.3f;             // times the weight
constexpr float kHoldSpeed = 0.5f;                // m/s: slower than this with no input, the rider holds the bike
constexpr float kLandingRay = 30.0f;              // m looked down for the slope to land on
constexpr float kMaxSteerTrim = glm::radians(4.0f);  // the rider's corrections at the bars, at most
constexpr float kDirectSteerSpeed = 2.0f;         // m/s below which the bars are where the input puts them...
constexpr float kSteerBlendSpeed = 6.0f;          // ...and over this much more the turn follows the lean
constexpr float kMaxLeanRate = 2.5f;              // rad/s the lean asked of the rider moves at most
constexpr float kHubShare = 0.6f;                 // of the wheel's radius: the hub colliders
constexpr float kCastMargin = 1.0f;               // wheel radii the casts start above the top of the travel
constexpr float kMinSuspensionCos = 0.3f;         // a surface steeper than this to the wheel's axis is a wall

glm::vec3 Project(glm::vec3 v, glm::vec3 normal) {
    return v - glm::dot(v, normal) * normal;
}

bool Finite(float v) {
    return std::isfinite(v);
}
}  // namespace

struct BikeModel::Contact {
    bool hit = false;
    glm::vec3 point{0.0f}, normal{0, 1, 0};
    float compression = 0.0f;  // m
    float mu = 0.0f;
    Rigidbody* ground = nullptr;
    const PhysicsMaterial* material = nullptr;
};

BikeModel::BikeModel(std::string name, BikeSettings settings) : name_(std::move(name)) {
    if (auto problem = settings.Problem()) {
        Log::Error(fmt::format("Bike \"{}\": settings refused: {}; the defaults ride instead", name_, *problem));
        settings = BikeSettings{};
    }
    settings_ = settings;
    Derive();
}

void BikeModel::Derive() {
    const BikeSettings& s = settings_;
    const float frontShare = (s.centerOfMass.z + 0.5f * s.wheelbase) / s.wheelbase;
    sprungMass_ = {s.mass * frontShare, s.mass * (1.0f - frontShare)};
    const std::array<float, 2> frequency{s.frontFrequency, s.rearFrequency};
    for (int w = 0; w < 2; ++w) {
        springRate_[w] = SpringRate(sprungMass_[w], frequency[w]);
        damperRate_[w] = DamperRate(sprungMass_[w], frequency[w], s.dampingRatio);
        sag_[w] = sprungMass_[w] * kGravity / springRate_[w];
    }
    gearbox_ = Gearbox::ForTopSpeed(s.LimitForwardSpeed / kKmh, kTopGearShare * s.redlineRpm, s.wheelRadius, s.gearSpread);
    peakTorque_ = PeakTorqueFor(s.enginePower * 1000.0f, s.redlineRpm);
    state_.gear = std::clamp(state_.gear, 1, Gearbox::kGears);
}

bool BikeModel::Refuse(const std::string& problem, float kept) const {
    Log::Error(fmt::format("Bike \"{}\": {}. Refused: it stays {}.", name_, problem, kept));
    return false;
}

bool BikeModel::SetSettings(const BikeSettings& settings) {
    if (auto problem = settings.Problem()) {
        Log::Error(fmt::format("Bike \"{}\": settings refused: {}; they stay as they were", name_, *problem));
        return false;
    }
    settings_ = settings;
    Derive();
    return true;
}

bool BikeModel::SetMaxTurn(float maxTurn) {
    if (auto problem = MaxTurnProblem(maxTurn)) return Refuse(*problem, settings_.maxTurn);
    settings_.maxTurn = maxTurn;
    return true;
}

bool BikeModel::SetLimitForwardSpeed(float kmh) {
    if (auto problem = SpeedLimitProblem(kmh)) return Refuse(*problem, settings_.LimitForwardSpeed);
    settings_.LimitForwardSpeed = kmh;
    Derive();
    return true;
}

bool BikeModel::SetEnginePower(float kw) {
    if (auto problem = EnginePowerProblem(kw)) return Refuse(*problem, settings_.enginePower);
    settings_.enginePower = kw;
    Derive();
    return true;
}

bool BikeModel::SetInput(const BikeInput& input) {
    // Checked whole first, so a refusal changes none of the three.
    const std::array<std::tuple<const char*, float, float>, 3> fields{{{"accelFwd", input.accelFwd, input_.accelFwd},
                                                                       {"accelBack", input.accelBack, input_.accelBack},
                                                                       {"steerAmount", input.steerAmount, input_.steerAmount}}};
    for (const auto& [field, value, kept] : fields)
        if (!Finite(value)) return Refuse(fmt::format("{} is {}; it must be a finite number", field, value), kept);
    input_.accelFwd = std::clamp(input.accelFwd, 0.0f, 1.0f);
    input_.accelBack = std::clamp(input.accelBack, -1.0f, 0.0f);
    input_.steerAmount = std::clamp(input.steerAmount, -1.0f, 1.0f);
    return true;
}

bool BikeModel::SetAccelFwd(float value) {
    return SetInput({value, input_.accelBack, input_.steerAmount});
}
bool BikeModel::SetAccelBack(float value) {
    return SetInput({input_.accelFwd, value, input_.steerAmount});
}
bool BikeModel::SetSteerAmount(float value) {
    return SetInput({input_.accelFwd, input_.accelBack, value});
}

glm::vec3 BikeModel::HubAtRest(int wheel) const {
    const float z = (wheel == kFront ? 0.5f : -0.5f) * settings_.wheelbase;
    return {0.0f, settings_.wheelRadius, z};
}

void BikeModel::Reset(Rigidbody& chassis, glm::vec3 position, glm::quat rotation) {
    chassis.SetPosition(position);
    chassis.SetRotation(rotation);
    chassis.SetVelocity(glm::vec3(0.0f));
    chassis.SetAngularVelocity(glm::vec3(0.0f));
    const int falls = state_.falls;
    state_ = BikeState{};
    state_.falls = falls;
    tiltTime_ = 0.0f;
    lastVelocity_.reset();
    steerTrim_ = 0.0f;
    targetLean_ = 0.0f;
}

void BikeModel::Halt(Rigidbody& chassis) {
    chassis.SetVelocity(glm::vec3(0.0f));
    chassis.SetAngularVelocity(glm::vec3(0.0f));
    lastVelocity_.reset();
}

// What one step reads of the chassis and of the ground under it.
struct BikeModel::Frame {
    PhysicsWorld* world = nullptr;
    QueryFilter filter;
    glm::vec3 position{0.0f}, forward{0.0f}, up{0.0f}, right{0.0f}, com{0.0f}, velocity{0.0f}, spin{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float mass = 0.0f;
    std::array<Contact, 2> contact;
    int touching = 0;
    float grip = 0.0f;  // μ under the wheels that touch, on average
    glm::vec3 groundNormal{0, 1, 0};
    glm::vec3 heading{0, 0, 1}, side{1, 0, 0};  // the bike's forward and right along the road
    glm::vec3 upright{0, 1, 0};                 // the road's normal; in the air, the slope's below
    float forwardSpeed = 0.0f, lean = 0.0f, leanRate = 0.0f, tilt = 0.0f;
    bool grounded = false, tipped = false;
    bool riding = false;  // on its wheels with the rider in charge

    // The mass a push along `direction` at `point` moves, the body's turning included.
    float EffectiveMass(glm::vec3 point, glm::vec3 direction, glm::vec3 inertia) const {
        const glm::vec3 local = glm::conjugate(rotation) * glm::cross(point - com, direction);
        return 1.0f / (1.0f / mass + glm::dot(local, local / inertia));
    }
};

// What the engine and the rider's hands ask of the tyres in one step.
struct BikeModel::Demand {
    float steer = 0.0f;    // rad at the front wheel
    float drive = 0.0f;    // N forward at the rear patch
    float retard = 0.0f;   // N backward at the rear patch: the limiter and engine braking
    float reverse = 0.0f;  // N backward at the rear patch
    float brake = 0.0f;    // 0..1
    bool holding = false;  // at rest with nothing asked: the rider holds the bike still
    float roadRpm = 0.0f, driveRpm = 0.0f;
};

// The step's pushes add up here and go to the body at once, as a force and a torque about its centre
// of mass.
struct BikeModel::Push {
    glm::vec3 com{0.0f}, force{0.0f}, torque{0.0f};
    void At(glm::vec3 f, glm::vec3 point) {
        force += f;
        torque += glm::cross(point - com, f);
    }
};

void BikeModel::Step(Rigidbody& chassis, float dt) {
    PhysicsWorld* world = chassis.World();
    if (!world || chassis.IsKinematic() || !(dt > 0.0f)) return;
    const BikeInput input = activeControl_ ? input_ : BikeInput{};
    const Frame f = Sense(chassis, *world);
    Demand d;
    d.steer = Steer(f, input.steerAmount, dt);
    Ask(f, input, d);
    Push push{f.com};
    Tyres(chassis, f, d, dt, push);
    Balance(f, push);
    chassis.AddForce(push.force);
    chassis.AddTorque(push.torque);
    Account(f, input, d, dt);
}

BikeModel::Frame BikeModel::Sense(const Rigidbody& chassis, PhysicsWorld& world) const {
    const BikeSettings& s = settings_;
    Frame f;
    f.world = &world;
    f.filter = QueryFilter{s.groundLayers, false, &chassis};
    f.position = chassis.Position();
    f.rotation = chassis.Rotation();
    f.forward = f.rotation * glm::vec3(0, 0, 1);
    f.up = f.rotation * glm::vec3(0, 1, 0);
    f.right = f.rotation * glm::vec3(1, 0, 0);
    f.com = chassis.WorldCenterOfMass();
    f.velocity = chassis.Velocity();
    f.spin = chassis.AngularVelocity();
    f.mass = chassis.Mass();

    // Each wheel casts down its suspension from above the top of the travel.
    const float castLength = kCastMargin * s.wheelRadius + s.suspensionTravel + s.wheelRadius;
    glm::vec3 normalSum(0.0f);
    for (int w = 0; w < 2; ++w) {
        const glm::vec3 top = HubAtRest(w) + glm::vec3(0, s.suspensionTravel - sag_[w], 0);
        const glm::vec3 origin = f.position + f.rotation * (top + glm::vec3(0, kCastMargin * s.wheelRadius, 0));
        RaycastHit hit;
        if (!world.Raycast(origin, -f.up, castLength, hit, f.filter)) continue;
        if (glm::dot(hit.normal, f.up) < kMinSuspensionCos) continue;
        Contact& c = f.contact[w];
        c.hit = true;
        c.point = hit.point;
        c.normal = hit.normal;
        c.compression = castLength - hit.distance;
        c.material = hit.material;
        c.mu = (hit.material ? hit.material->friction : DefaultPhysicsMaterial()->friction) * s.tyreGrip;
        c.ground = hit.rigidbody;
        ++f.touching;
        normalSum += hit.normal;
        f.grip += c.mu;
    }
    f.grounded = f.touching > 0;
    if (f.grounded) {
        f.groundNormal = glm::normalize(normalSum);
        f.grip /= static_cast<float>(f.touching);
    }

    const glm::vec3 heading = Project(f.forward, f.groundNormal);
    f.heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::normalize(glm::cross(f.right, f.groundNormal));
    f.side = glm::cross(f.groundNormal, f.heading);
    f.forwardSpeed = glm::dot(f.velocity, f.heading);
    f.lean = std::atan2(glm::dot(f.up, f.side), glm::dot(f.up, f.groundNormal));
    // Leaning right is a turn about the heading by a negative angle (Y up, Z forward, X right).
    f.leanRate = -glm::dot(f.spin, f.heading);
    f.upright = f.groundNormal;
    if (!f.grounded) {
        RaycastHit below;
        if (world.Raycast(f.com, {0, -1, 0}, kLandingRay, below, f.filter)) f.upright = below.normal;
    }
    f.tilt = std::acos(std::clamp(glm::dot(f.up, f.upright), -1.0f, 1.0f));
    f.tipped = f.tilt > glm::radians(s.fallDegrees);
    // A bike tipped past the fall angle, or fallen, lies on its body: its wheels carry nothing.
    f.riding = f.grounded && !f.tipped && !state_.fallen;
    return f;
}

float BikeModel::Steer(const Frame& f, float steerAmount, float dt) {
    const BikeSettings& s = settings_;
    const float speed = std::abs(f.forwardSpeed);
    const float caster = glm::radians(s.casterDegrees);
    const float lock = glm::radians(s.steerLockDegrees);
    // The steering asks a turn, at speed never more than the deepest lean holds; the rider leans into
    // it as far as the grip allows, at a rider's pace.
    const float steerLimit = MaxSteerAngle(speed, s.wheelbase, caster, s.MaxLean(), lock);
    const float askedCurvature = SteerCurvature(steerAmount * steerLimit, s.wheelbase, caster);
    const float askedLean = TargetLean(f.forwardSpeed, askedCurvature, GripLean(f.grip));
    const float leanStep = kMaxLeanRate * dt;
    // Off its wheels the rider takes up the lean the bike has, so that a landing starts from it.
    targetLean_ = f.riding ? std::clamp(askedLean, targetLean_ - leanStep, targetLean_ + leanStep)
                           : std::clamp(f.lean, -s.MaxLean(), s.MaxLean());
    // Above walking pace the bike turns as its lean balances (κ = g·tan λ / v²), so a turn never asks
    // more of the tyres than the lean can hold; at walking pace the bars steer it directly.
    const float followShare = std::clamp((speed - kDirectSteerSpeed) / kSteerBlendSpeed, 0.0f, 1.0f);
    const float maxCurvature = SteerCurvature(lock, s.wheelbase, caster);
    const float leanCurvature =
        followShare > 0.0f ? std::clamp(kGravity * std::tan(f.lean) / (speed * speed), -maxCurvature, maxCurvature) : 0.0f;
    const float curvature = askedCurvature + followShare * (leanCurvature - askedCurvature);
    // The rider's small corrections at the bars hold that turn rate as the tyres' slip and load change
    // under them: proportional and integral, in steering angle per turn rate at this speed.
    const float yawError = f.forwardSpeed * curvature - glm::dot(f.spin, f.groundNormal);
    const float steerPerYaw = s.wheelbase / std::max(speed, kDirectSteerSpeed);
    const bool correcting = f.riding && speed > kDirectSteerSpeed;
    steerTrim_ = correcting ? std::clamp(steerTrim_ + s.steerAssist * steerPerYaw * yawError * dt, -kMaxSteerTrim, kMaxSteerTrim) : 0.0f;
    const float correction = correcting ? std::clamp(steerTrim_ + steerPerYaw * yawError, -kMaxSteerTrim, kMaxSteerTrim) : 0.0f;
    return std::clamp(std::atan(curvature * s.wheelbase / std::cos(caster)) + correction, -lock, lock);
}

void BikeModel::Ask(const Frame& f, const BikeInput& input, Demand& d) const {
    const BikeSettings& s = settings_;
    const float throttle = input.accelFwd, back = -input.accelBack;
    const float ratio = gearbox_.ratios[state_.gear - 1];
    d.roadRpm = WheelRpm(std::max(f.forwardSpeed, 0.0f) / s.wheelRadius, ratio);
    const float launchRpm = s.idleRpm + throttle * (kLaunchRpmShare * s.redlineRpm - s.idleRpm);
    d.driveRpm = std::max(d.roadRpm, state_.gear == 1 ? launchRpm : s.idleRpm);
    const float limitSpeed = s.LimitForwardSpeed / kKmh;
    // Nose up on the rear wheel alone: the rider eases the throttle before the bike loops over.
    const float pitch = std::asin(std::clamp(glm::dot(f.forward, f.groundNormal), -1.0f, 1.0f));
    const bool wheelie = f.contact[kRear].hit && !f.contact[kFront].hit;
    const float wheelieShare = wheelie ? std::clamp(1.0f - (pitch - kWheelieStart) / kWheelieBand, 0.0f, 1.0f) : 1.0f;
    if (throttle > 0.0f && d.driveRpm < s.redlineRpm)
        d.drive = throttle * peakTorque_ * TorqueShare(d.driveRpm / s.redlineRpm) * ratio / s.wheelRadius *
                  GovernorShare(f.forwardSpeed, limitSpeed, kGovernorBand) * wheelieShare;
    const bool braking = back > 0.0f && f.forwardSpeed >= kHoldSpeed;
    // Rolling backward with nothing asked, the rider brakes it to a stop.
    const bool rollingBack = throttle == 0.0f && back == 0.0f && f.forwardSpeed < -kHoldSpeed;
    d.brake = braking ? back : (rollingBack ? 1.0f : 0.0f);
    if (f.forwardSpeed > limitSpeed) d.retard += f.mass * (f.forwardSpeed - limitSpeed) / kOverLimitTime;
    if (f.forwardSpeed > 0.0f)
        d.retard += (1.0f - throttle) * f.mass * s.engineBraking *
                    std::clamp((d.roadRpm - s.idleRpm) / (s.redlineRpm - s.idleRpm), 0.0f, 1.0f);
    if (back > 0.0f && !braking && throttle == 0.0f)
        d.reverse = back * kReverseForce * f.mass * kGravity * GovernorShare(-f.forwardSpeed, s.reverseSpeed / kKmh, kGovernorBand);
    d.holding = throttle == 0.0f && back == 0.0f && std::abs(f.forwardSpeed) < kHoldSpeed;
}

void BikeModel::Tyres(Rigidbody& chassis, const Frame& f, const Demand& d, float dt, Push& push) {
    const BikeSettings& s = settings_;
    std::array<float, 2> load{};
    std::array<glm::vec3, 2> patchVelocity{};
    float totalLoad = 0.0f;
    for (int w = 0; w < 2; ++w) {
        const Contact& c = f.contact[w];
        if (!c.hit || !f.riding) continue;
        patchVelocity[w] = chassis.GetPointVelocity(c.point) - (c.ground ? c.ground->GetPointVelocity(c.point) : glm::vec3(0.0f));
        // How fast the ground comes up along the suspension: riding over flat ground closes nothing,
        // whatever the pitch.
        const float axisCos = std::max(glm::dot(f.up, c.normal), kMinSuspensionCos);
        const float closing = -glm::dot(patchVelocity[w], c.normal) / axisCos;
        load[w] = SuspensionForce(c.compression, closing, springRate_[w], damperRate_[w], s.suspensionTravel) * axisCos;
        totalLoad += load[w];
    }
    float spinExcess = 0.0f;  // share by which the drive asked more than the rear tyre had
    for (int w = 0; w < 2; ++w) {
        WheelState& ws = state_.wheels[w];
        const Contact& c = f.contact[w];
        ws.contact = c.hit;
        ws.surface = c.material;
        ws.hub = HubAtRest(w) + glm::vec3(0, -sag_[w], 0);  // fully extended
        if (!c.hit || !f.riding) {
            ws.compression = ws.load = ws.grip = 0.0f;
            ws.slipRatio = ws.slipAngle = ws.slipSpeed = 0.0f;
            continue;
        }
        ws.hub.y += std::min(c.compression, s.suspensionTravel);
        glm::vec3 along = Project(f.heading, c.normal);
        along = glm::length(along) > 1e-4f ? glm::normalize(along) : f.heading;
        if (w == kFront) along = std::cos(d.steer) * along + std::sin(d.steer) * glm::cross(c.normal, along);
        const glm::vec3 across = glm::cross(c.normal, along);
        const float rolling = glm::dot(patchVelocity[w], along);
        const float sliding = glm::dot(patchVelocity[w], across);
        const float limit = c.mu * load[w];

        // Cornering stiffness follows the static load, so that the weight shifting under the brakes
        // does not swap which end slides first.
        const float lateral = std::clamp(LateralTyreForce(sliding, rolling, sprungMass_[w] * kGravity, s.corneringStiffness,
                                                          f.EffectiveMass(c.point, across, s.inertia), dt, kStiffShare),
                                         -limit, limit);
        const float grip = LongitudinalGrip(limit, lateral);
        const float stopAlong = kStiffShare * f.EffectiveMass(c.point, along, s.inertia) * std::abs(rolling) / dt;
        float longitudinal = -s.rollingResistance * load[w] * std::clamp(rolling / kHoldSpeed, -1.0f, 1.0f);
        if (d.brake > 0.0f && totalLoad > 0.0f) {
            // Shared by load, never more than the tyre holds at this lean (no wheel locks).
            const float share = d.brake * s.brakeDeceleration * f.mass * load[w] / totalLoad;
            longitudinal -= std::copysign(std::min({share, grip * BrakeGripFactor(f.lean), stopAlong}), rolling);
        }
        if (d.holding) longitudinal -= std::copysign(stopAlong, rolling);
        if (w == kRear) {
            // Traction control: the drive is held to what the tyre grips; what it asked beyond that
            // shows as wheel spin.
            if (d.drive > 0.0f) spinExcess = grip > 0.0f ? std::min(d.drive / grip - 1.0f, 1.0f) : 1.0f;
            longitudinal += std::min(d.drive, grip) - std::min(d.retard, stopAlong) - d.reverse;
        }
        const glm::vec2 force = ClampToFrictionCircle({longitudinal, lateral}, limit);

        // The ground's push and the tyre's side grip would roll the bike; its balance is the rider's
        // to hold (Balance), so they act at the height of the centre of mass. Drive and brakes act in
        // the bike's upright plane through it, which keeps the dive, squat and wheelies they give.
        const glm::vec3 arm = c.point - f.com;
        const glm::vec3 hold = force.y * across + load[w] * c.normal;
        const glm::vec3 pull = force.x * along;
        push.At(hold, f.com + f.heading * glm::dot(arm, f.heading));
        push.At(pull, c.point - f.side * glm::dot(arm, f.side));
        if (c.ground && !c.ground->IsKinematic()) c.ground->AddForceAtPosition(-(hold + pull), c.point);

        ws.compression = c.compression / s.suspensionTravel;
        ws.load = load[w];
        ws.grip = c.mu;
        ws.contactPoint = c.point;
        ws.contactNormal = c.normal;
        const float spinSlip = w == kRear ? std::max(spinExcess, 0.0f) * kSpinSlip : 0.0f;
        ws.spin = (rolling + spinSlip) / s.wheelRadius;
        ws.slipRatio = spinSlip / std::max(std::abs(rolling), 1.0f);
        ws.slipAngle = std::atan2(sliding, std::max(std::abs(rolling), kHoldSpeed));
        ws.slipSpeed = std::sqrt(spinSlip * spinSlip + sliding * sliding);
    }
}

void BikeModel::Balance(const Frame& f, Push& push) const {
    const BikeSettings& s = settings_;
    const float speed = glm::length(f.velocity);
    push.force -= 0.5f * kAirDensity * s.dragArea * speed * f.velocity;
    if (f.touching == 2 && f.riding) {
        const float share = f.forwardSpeed / kDownforceSpeed;
        push.force -= f.groundNormal * (s.downforce * f.mass * kGravity * share * share);
    }
    if (f.riding) {
        // The rider leans the bike about the line its tyres touch the ground along: a turn of the body
        // about its centre of mass with the sideways push that keeps that line in place, so the lean
        // itself does not slide the tyres.
        const float height = s.centerOfMass.y;
        const float aboutContact = s.inertia.z + f.mass * height * height;
        const float omega = kTwoPi * s.leanFrequency;
        const float limit = s.maxLeanTorque / aboutContact;
        const float leanAccel =
            std::clamp(omega * omega * (targetLean_ - f.lean) - 2.0f * s.leanDampingRatio * omega * f.leanRate, -limit, limit);
        push.torque -= f.heading * (s.inertia.z * leanAccel);
        push.force += f.side * (f.mass * height * std::cos(f.lean) * leanAccel);
    } else if (!f.grounded && !state_.fallen) {
        // In the air: roll and pitch calmed and a slow turn toward the slope below, so that landings
        // are rideable.
        const glm::vec3 toSlope = glm::cross(f.up, f.upright);
        const glm::vec3 accel = -s.airRollDamping * glm::dot(f.spin, f.forward) * f.forward -
                                s.airPitchDamping * glm::dot(f.spin, f.right) * f.right +
                                s.airUpright * (glm::dot(toSlope, f.forward) * f.forward + glm::dot(toSlope, f.right) * f.right);
        push.torque += f.rotation * (s.inertia * (glm::conjugate(f.rotation) * accel));
    }
}

void BikeModel::Account(const Frame& f, const BikeInput& input, const Demand& d, float dt) {
    const BikeSettings& s = settings_;
    const float ratio = gearbox_.ratios[state_.gear - 1];
    const float redlineSpin = s.redlineRpm / (ratio * kRpmPerRadPerSecond);
    for (int w = 0; w < 2; ++w) {
        WheelState& ws = state_.wheels[w];
        if (!ws.contact) {
            // Free in the air: the rear revs with the throttle, both slow down by themselves.
            ws.spin *= std::max(1.0f - kAirSpinDecay * dt, 0.0f);
            if (w == kRear) ws.spin += std::clamp(input.accelFwd * redlineSpin - ws.spin, 0.0f, kAirSpinUp * dt);
        }
        ws.spinAngle = std::fmod(ws.spinAngle + ws.spin * dt, kTwoPi);
        if (ws.spinAngle < 0.0f) ws.spinAngle += kTwoPi;
    }
    state_.engineRpm = std::min(std::max(WheelRpm(state_.wheels[kRear].spin, ratio), d.driveRpm), s.redlineRpm);
    if (f.contact[kRear].hit)
        state_.gear = gearbox_.Shift(state_.gear, d.roadRpm, kUpshiftShare * s.redlineRpm, kDownshiftShare * s.redlineRpm);

    state_.speed = glm::length(f.velocity) * kKmh;
    state_.forwardSpeed = f.forwardSpeed;
    state_.throttle = input.accelFwd;
    state_.brake = d.brake;
    state_.steerAngle = d.steer;
    state_.lean = f.lean;
    state_.targetLean = targetLean_;
    state_.grounded = f.grounded;
    state_.airborneTime = f.grounded ? 0.0f : state_.airborneTime + dt;
    tiltTime_ = f.tipped ? tiltTime_ + dt : 0.0f;
    const bool hit = lastVelocity_ && HitSpeedLoss(*lastVelocity_, f.velocity, f.forward) * kKmh > s.hitFallSpeed;
    if (!state_.fallen && (hit || tiltTime_ >= s.fallSeconds)) {
        state_.fallen = true;
        state_.fallenByHit = hit;
        if (hit) state_.velocityBeforeHit = *lastVelocity_;
        ++state_.falls;
    }
    lastVelocity_ = f.velocity;
}

Rigidbody& AddBikeBody(Object& object, const BikeSettings& settings) {
    object.AddComponent<BoxCollider>(settings.bodySize).SetCenter(settings.bodyCenter);
    // The wheels' hubs, smaller than the tyres so that they stay clear of the road while the
    // suspension works: what a fallen bike lies on, and the last stop of a landing.
    for (float z : {-0.5f, 0.5f}) {
        auto& hub = object.AddComponent<SphereCollider>(kHubShare * settings.wheelRadius);
        hub.SetCenter({0.0f, settings.wheelRadius, z * settings.wheelbase});
    }
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetMass(settings.mass);
    body.SetCenterOfMass(settings.centerOfMass);
    body.SetInertiaTensor(settings.inertia);
    body.SetContinuousCollision(true);
    return body;
}

}  // namespace pm::bike
