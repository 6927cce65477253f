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
    steerTrim_ = 0.0f;
    targetLean_ = 0.0f;
    // The body reports its new pose only once the physics has stepped: one step without forces
    // (8 ms at rest) rather than one on the pose it left.
    resetPending_ = true;
}

void BikeModel::Step(Rigidbody& chassis, float dt) {
    PhysicsWorld* world = chassis.World();
    if (!world || chassis.IsKinematic() || !(dt > 0.0f)) return;
    if (std::exchange(resetPending_, false)) return;
    const BikeSettings& s = settings_;

    const glm::vec3 position = chassis.Position();
    const glm::quat rotation = chassis.Rotation();
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 com = chassis.WorldCenterOfMass();
    const glm::vec3 velocity = chassis.Velocity();
    const glm::vec3 spinVector = chassis.AngularVelocity();
    const float mass = chassis.Mass();
    const glm::vec3 invInertia = 1.0f / s.inertia;
    // The mass a force along `direction` at `point` moves, the body's turning included.
    auto effectiveMass = [&](glm::vec3 point, glm::vec3 direction) {
        const glm::vec3 arm = glm::cross(point - com, direction);
        const glm::vec3 local = glm::conjugate(rotation) * arm;
        return 1.0f / (1.0f / mass + glm::dot(local, invInertia * local));
    };
    // The step's pushes add up here and go to the body at once, as a force and a torque about the
    // centre of mass.
    glm::vec3 totalForce(0.0f), totalTorque(0.0f);
    auto push = [&](glm::vec3 force, glm::vec3 at) {
        totalForce += force;
        totalTorque += glm::cross(at - com, force);
    };

    const BikeInput input = activeControl_ ? input_ : BikeInput{};
    const float throttle = input.accelFwd;
    const float back = -input.accelBack;

    // --- the wheels find the ground ---
    const QueryFilter filter{s.groundLayers, false, &chassis};
    const float castMargin = s.wheelRadius;
    const float castLength = castMargin + s.suspensionTravel + s.wheelRadius;
    std::array<Contact, 2> contact;
    int touching = 0;
    glm::vec3 normalSum(0.0f);
    float muSum = 0.0f;
    for (int w = 0; w < 2; ++w) {
        // The top of the travel: where the hub would be fully compressed.
        const glm::vec3 top = HubAtRest(w) + glm::vec3(0, s.suspensionTravel - sag_[w], 0);
        const glm::vec3 origin = position + rotation * (top + glm::vec3(0, castMargin, 0));
        RaycastHit hit;
        if (!world->Raycast(origin, -up, castLength, hit, filter)) continue;
        if (glm::dot(hit.normal, up) < kMinSuspensionCos) continue;
        Contact& c = contact[w];
        c.hit = true;
        c.point = hit.point;
        c.normal = hit.normal;
        c.compression = castLength - hit.distance;
        c.material = hit.material;
        c.mu = (hit.material ? hit.material->friction : DefaultPhysicsMaterial()->friction) * s.tyreGrip;
        c.ground = hit.rigidbody;
        ++touching;
        normalSum += hit.normal;
        muSum += c.mu;
    }
    const bool grounded = touching > 0;
    const glm::vec3 groundNormal = grounded ? glm::normalize(normalSum) : glm::vec3(0, 1, 0);

    // --- the frame of the road under the bike ---
    glm::vec3 heading = Project(forward, groundNormal);
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::normalize(glm::cross(right, groundNormal));
    const glm::vec3 side = glm::cross(groundNormal, heading);
    const float forwardSpeed = glm::dot(velocity, heading);
    const float lean = std::atan2(glm::dot(up, side), glm::dot(up, groundNormal));
    // Leaning right is a turn about the heading by a negative angle (Y up, Z forward, X right).
    const float leanRate = -glm::dot(spinVector, heading);
    // Upright is the road's normal under the wheels; in the air, the slope below.
    glm::vec3 uprightRef = groundNormal;
    if (!grounded) {
        RaycastHit below;
        if (world->Raycast(com, {0, -1, 0}, kLandingRay, below, filter)) uprightRef = below.normal;
    }
    const float tilt = std::acos(std::clamp(glm::dot(up, uprightRef), -1.0f, 1.0f));
    const bool tipped = tilt > glm::radians(s.fallDegrees);
    // On its wheels and the rider in charge; a bike tipped past the fall angle, or fallen, lies on its
    // body and its wheels carry nothing.
    const bool riding = grounded && !tipped && !state_.fallen;

    // --- steering asks a turn; the rider leans into it as far as the grip allows ---
    const float speedAbs = std::abs(forwardSpeed);
    const float caster = glm::radians(s.casterDegrees);
    const float lock = glm::radians(s.steerLockDegrees);
    const float steerLimit = MaxSteerAngle(speedAbs, s.wheelbase, caster, s.MaxLean(), lock);
    const float askedCurvature = SteerCurvature(input.steerAmount * steerLimit, s.wheelbase, caster);
    const float leanLimit = grounded ? std::min(s.MaxLean(), GripLean(muSum / touching)) : s.MaxLean();
    const float askedLean = TargetLean(forwardSpeed, askedCurvature, leanLimit);
    const float leanStep = kMaxLeanRate * dt;
    // Off its wheels the rider takes up the lean the bike has, so that a landing starts from it.
    targetLean_ = riding ? std::clamp(askedLean, targetLean_ - leanStep, targetLean_ + leanStep)
                         : std::clamp(lean, -s.MaxLean(), s.MaxLean());
    // Above walking pace the bike turns as its lean balances (κ = g·tan λ / v²), so a turn never
    // asks more of the tyres than the lean can hold; at walking pace the bars steer it directly.
    const float followShare = std::clamp((speedAbs - kDirectSteerSpeed) / kSteerBlendSpeed, 0.0f, 1.0f);
    const float maxCurvature = SteerCurvature(lock, s.wheelbase, caster);
    const float leanCurvature = followShare > 0.0f
        ? std::clamp(kGravity * std::tan(lean) / (speedAbs * speedAbs), -maxCurvature, maxCurvature) : 0.0f;
    const float curvature = askedCurvature + followShare * (leanCurvature - askedCurvature);
    // The rider's small corrections at the bars hold that turn rate as the tyres' slip and load
    // change under them: proportional and integral, in steering angle per turn rate at this speed.
    const float yawError = forwardSpeed * curvature - glm::dot(spinVector, groundNormal);
    const float steerPerYaw = s.wheelbase / std::max(speedAbs, kDirectSteerSpeed);
    const bool correcting = riding && speedAbs > kDirectSteerSpeed;
    steerTrim_ = correcting ? std::clamp(steerTrim_ + s.steerAssist * steerPerYaw * yawError * dt, -kMaxSteerTrim, kMaxSteerTrim) : 0.0f;
    const float correction = correcting ? std::clamp(steerTrim_ + steerPerYaw * yawError, -kMaxSteerTrim, kMaxSteerTrim) : 0.0f;
    const float steer = std::clamp(std::atan(curvature * s.wheelbase / std::cos(caster)) + correction, -lock, lock);
    const float targetLean = targetLean_;

    // --- engine and drive line ---
    const float ratio = gearbox_.ratios[state_.gear - 1];
    const float roadRpm = WheelRpm(std::max(forwardSpeed, 0.0f) / s.wheelRadius, ratio);
    const float launchRpm = s.idleRpm + throttle * (kLaunchRpmShare * s.redlineRpm - s.idleRpm);
    const float driveRpm = std::max(roadRpm, state_.gear == 1 ? launchRpm : s.idleRpm);
    const float limitSpeed = s.LimitForwardSpeed / kKmh;
    // Nose up on the rear wheel alone: the rider eases the throttle before the bike loops over.
    const float pitch = std::asin(std::clamp(glm::dot(forward, groundNormal), -1.0f, 1.0f));
    const bool wheelie = contact[kRear].hit && !contact[kFront].hit;
    const float wheelieShare = wheelie ? std::clamp(1.0f - (pitch - kWheelieStart) / kWheelieBand, 0.0f, 1.0f) : 1.0f;
    float drive = 0.0f;  // N asked at the rear patch, forward
    if (throttle > 0.0f && driveRpm < s.redlineRpm)
        drive = throttle * peakTorque_ * TorqueShare(driveRpm / s.redlineRpm) * ratio / s.wheelRadius *
                GovernorShare(forwardSpeed, limitSpeed, kGovernorBand) * wheelieShare;
    const bool braking = back > 0.0f && forwardSpeed >= kHoldSpeed;
    // Rolling backward with nothing asked, the rider brakes it to a stop.
    const float brake = braking ? back : (throttle == 0.0f && back == 0.0f && forwardSpeed < -kHoldSpeed ? 1.0f : 0.0f);
    float retard = 0.0f;  // N at the rear patch, backward: the limiter and engine braking
    if (forwardSpeed > limitSpeed) retard += mass * (forwardSpeed - limitSpeed) / kOverLimitTime;
    if (forwardSpeed > 0.0f)
        retard += (1.0f - throttle) * mass * s.engineBraking * std::clamp((roadRpm - s.idleRpm) / (s.redlineRpm - s.idleRpm), 0.0f, 1.0f);
    float reverse = 0.0f;
    if (back > 0.0f && !braking && throttle == 0.0f)
        reverse = back * kReverseForce * mass * kGravity * GovernorShare(-forwardSpeed, s.reverseSpeed / kKmh, kGovernorBand);
    const bool holding = throttle == 0.0f && back == 0.0f && std::abs(forwardSpeed) < kHoldSpeed;

    // --- suspension and tyres ---
    float totalLoad = 0.0f;
    std::array<float, 2> load{};
    std::array<glm::vec3, 2> patchVelocity{};
    for (int w = 0; w < 2; ++w) {
        const Contact& c = contact[w];
        if (!c.hit || !riding) continue;
        patchVelocity[w] = chassis.GetPointVelocity(c.point) - (c.ground ? c.ground->GetPointVelocity(c.point) : glm::vec3(0.0f));
        // How fast the ground comes up along the suspension: riding over flat ground closes nothing,
        // whatever the pitch.
        const float axisCos = std::max(glm::dot(up, c.normal), kMinSuspensionCos);
        const float closing = -glm::dot(patchVelocity[w], c.normal) / axisCos;
        const float push = SuspensionForce(c.compression, closing, springRate_[w], damperRate_[w], s.suspensionTravel);
        load[w] = push * axisCos;
        totalLoad += load[w];
    }
    float driveExcess = 0.0f;  // share by which the drive asked more than the rear tyre had
    for (int w = 0; w < 2; ++w) {
        WheelState& ws = state_.wheels[w];
        const Contact& c = contact[w];
        ws.contact = c.hit;
        ws.surface = c.material;
        if (!c.hit || !riding) {
            ws.compression = 0.0f;
            ws.load = 0.0f;
            ws.grip = 0.0f;
            ws.slipRatio = ws.slipAngle = ws.slipSpeed = 0.0f;
            continue;
        }
        glm::vec3 along = Project(heading, c.normal);
        along = glm::length(along) > 1e-4f ? glm::normalize(along) : heading;
        if (w == kFront) along = std::cos(steer) * along + std::sin(steer) * glm::cross(c.normal, along);
        const glm::vec3 across = glm::cross(c.normal, along);
        const float rolling = glm::dot(patchVelocity[w], along);
        const float sliding = glm::dot(patchVelocity[w], across);
        const float limit = c.mu * load[w];

        // Cornering stiffness follows the static load, so that the weight shifting under the brakes
        // does not swap which end slides first.
        const float lateral = std::clamp(LateralTyreForce(sliding, rolling, sprungMass_[w] * kGravity, s.corneringStiffness,
                                                          effectiveMass(c.point, across), dt, kStiffShare),
                                         -limit, limit);
        const float grip = LongitudinalGrip(limit, lateral);
        const float stopAlong = kStiffShare * effectiveMass(c.point, along) * std::abs(rolling) / dt;
        float longitudinal = -s.rollingResistance * load[w] * std::clamp(rolling / kHoldSpeed, -1.0f, 1.0f);
        if (brake > 0.0f && totalLoad > 0.0f) {
            // Shared by load, never more than the tyre holds at this lean (no wheel locks).
            const float share = brake * s.brakeDeceleration * mass * load[w] / totalLoad;
            longitudinal -= std::copysign(std::min({share, grip * BrakeGripFactor(lean), stopAlong}), rolling);
        }
        if (holding) longitudinal -= std::copysign(stopAlong, rolling);
        if (w == kRear) {
            // Traction control: the drive is held to what the tyre grips; what it asked beyond that
            // shows as wheel spin.
            if (drive > 0.0f) driveExcess = grip > 0.0f ? std::min(drive / grip - 1.0f, 1.0f) : 1.0f;
            longitudinal += std::min(drive, grip) - std::min(retard, stopAlong) - reverse;
        }

        const glm::vec2 force = ClampToFrictionCircle({longitudinal, lateral}, limit);
        // The ground's push and the tyre's grip on the bike's balance are the rider's to hold (the lean
        // control below), so they act on the chassis without a roll: support and side grip at the
        // height of the centre of mass, drive and brakes in the bike's upright plane through it
        // (which keeps the dive, squat and wheelies they give).
        const glm::vec3 arm = c.point - com;
        const glm::vec3 level = com + heading * glm::dot(arm, heading);
        const glm::vec3 inPlane = c.point - side * glm::dot(arm, side);
        const glm::vec3 hold = force.y * across + load[w] * c.normal;
        const glm::vec3 pull = force.x * along;
        push(hold, level);
        push(pull, inPlane);
        if (c.ground && !c.ground->IsKinematic()) c.ground->AddForceAtPosition(-(hold + pull), c.point);

        ws.compression = c.compression / s.suspensionTravel;
        ws.load = load[w];
        ws.grip = c.mu;
        ws.contactPoint = c.point;
        ws.contactNormal = c.normal;
        const float spinSlip = w == kRear ? std::max(driveExcess, 0.0f) * kSpinSlip : 0.0f;
        ws.spin = (rolling + spinSlip) / s.wheelRadius;
        ws.slipRatio = spinSlip / std::max(std::abs(rolling), 1.0f);
        ws.slipAngle = std::atan2(sliding, std::max(std::abs(rolling), kHoldSpeed));
        ws.slipSpeed = std::sqrt(spinSlip * spinSlip + sliding * sliding);
    }

    // --- air, down-force, the rider's balance ---
    const float speed = glm::length(velocity);
    totalForce -= 0.5f * kAirDensity * s.dragArea * speed * velocity;
    if (touching == 2 && riding) {
        const float share = forwardSpeed / kDownforceSpeed;
        totalForce -= groundNormal * (s.downforce * mass * kGravity * share * share);
    }
    if (riding) {
        // The rider leans the bike about the line its tyres touch the ground along: a turn of the
        // body about its centre of mass with the sideways push that keeps that line in place, so the
        // lean itself does not slide the tyres.
        const float height = s.centerOfMass.y;
        const float aboutContact = s.inertia.z + mass * height * height;
        const float omega = kTwoPi * s.leanFrequency;
        const float limit = s.maxLeanTorque / aboutContact;
        const float leanAccel = std::clamp(omega * omega * (targetLean - lean) - 2.0f * s.leanDampingRatio * omega * leanRate,
                                           -limit, limit);
        totalTorque -= heading * (s.inertia.z * leanAccel);
        totalForce += side * (mass * height * std::cos(lean) * leanAccel);
    } else if (!grounded && !state_.fallen) {
        // Roll and pitch calmed; a slow turn toward the slope below, so that landings are rideable.
        const glm::vec3 toSlope = glm::cross(up, uprightRef);
        const glm::vec3 accel = -s.airRollDamping * glm::dot(spinVector, forward) * forward -
                                s.airPitchDamping * glm::dot(spinVector, right) * right +
                                s.airUpright * (glm::dot(toSlope, forward) * forward + glm::dot(toSlope, right) * right);
        totalTorque += rotation * (s.inertia * (glm::conjugate(rotation) * accel));
    }
    chassis.AddForce(totalForce);
    chassis.AddTorque(totalTorque);

    // --- wheels in the air, engine speed and gear ---
    const float redlineSpin = s.redlineRpm / (ratio * kRpmPerRadPerSecond);
    for (int w = 0; w < 2; ++w) {
        WheelState& ws = state_.wheels[w];
        if (!ws.contact) {
            // Free in the air: the rear revs with the throttle, both slow down by themselves.
            ws.spin *= std::max(1.0f - kAirSpinDecay * dt, 0.0f);
            if (w == kRear) ws.spin += std::clamp(throttle * redlineSpin - ws.spin, 0.0f, kAirSpinUp * dt);
        }
        ws.spinAngle = std::fmod(ws.spinAngle + ws.spin * dt, kTwoPi);
        if (ws.spinAngle < 0.0f) ws.spinAngle += kTwoPi;
    }
    const float spinRpm = WheelRpm(state_.wheels[kRear].spin, ratio);
    state_.engineRpm = std::min(std::max(spinRpm, driveRpm), s.redlineRpm);
    if (contact[kRear].hit) state_.gear = gearbox_.Shift(state_.gear, roadRpm, kUpshiftShare * s.redlineRpm, kDownshiftShare * s.redlineRpm);

    // --- what the race, animation and sound read ---
    state_.speed = speed * kKmh;
    state_.forwardSpeed = forwardSpeed;
    state_.throttle = throttle;
    state_.brake = brake;
    state_.steerAngle = steer;
    state_.lean = lean;
    state_.targetLean = targetLean;
    state_.grounded = grounded;
    state_.airborneTime = grounded ? 0.0f : state_.airborneTime + dt;
    tiltTime_ = tipped ? tiltTime_ + dt : 0.0f;
    if (!state_.fallen && tiltTime_ >= s.fallSeconds) {
        state_.fallen = true;
        ++state_.falls;
    }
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
