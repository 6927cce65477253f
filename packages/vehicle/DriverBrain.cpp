#include "packages/vehicle/DriverBrain.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace pm::vehicle {

namespace {

constexpr float kGravity = 9.81f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

std::string DriverSettings::Problem() const {
    const auto bad = [](const char* field, float value, const char* wanted) {
        return fmt::format("{} {} is not {}", field, value, wanted);
    };
    if (!(std::isfinite(topSpeed) && topSpeed > 0)) return bad("top speed", topSpeed, "a positive speed");
    if (!(skill >= 0 && skill <= 1)) return bad("skill", skill, "in 0..1");
    if (!(std::isfinite(grip) && grip > 0)) return bad("grip", grip, "a positive friction coefficient");
    if (!(maxLean > 0 && maxLean < 1.5f)) return bad("maximum lean", maxLean, "an angle in (0, 1.5) radians");
    if (!(std::isfinite(lockCurvature) && lockCurvature > 0))
        return bad("lock curvature", lockCurvature, "a positive curvature");
    return {};
}

DriverBrain::DriverBrain(const WaypointPath& path, std::uint64_t seed, const DriverSettings& settings)
    : path_(path), random_(seed) {
    SetSettings(settings);
    inputTime_ = Uniform(kMinInputTime, kMaxInputTime);
}

void DriverBrain::SetSettings(const DriverSettings& settings) {
    if (const std::string problem = settings.Problem(); !problem.empty()) throw std::invalid_argument(problem);
    const bool bendsChanged = profiles_[0].empty() || settings.skill != settings_.skill ||
                              settings.grip != settings_.grip || settings.maxLean != settings_.maxLean;
    settings_ = settings;
    tanMaxLean_ = std::tan(settings_.maxLean);
    if (!bendsChanged) return;
    const float corner = kCornerFactorLow + (kCornerFactorHigh - kCornerFactorLow) * settings_.skill;
    cornerAcceleration_ = corner * corner * CorneringGrip() * kGravity;
    deceleration_ = (kBrakingLow + (kBrakingHigh - kBrakingLow) * settings_.skill) * settings_.grip * kGravity;
    profileSpan_ = 0;
    for (size_t i = 0; i < path_.WaypointCount(); ++i)
        profileSpan_ = std::max(profileSpan_, UsableHalfWidth(path_.Line().DistanceAt(i)));
    for (int k = 0; k < kProfileLines; ++k)
        profiles_[k] = path_.SpeedProfile(cornerAcceleration_, deceleration_, LineOf(k));
}

float DriverBrain::CorneringGrip() const { return std::min(settings_.grip, tanMaxLean_); }

float DriverBrain::LineOf(int profile) const {
    return profileSpan_ * (2.0f * static_cast<float>(profile) / (kProfileLines - 1) - 1);
}

float DriverBrain::Uniform(float low, float high) {
    // Our own mapping of the generator's bits: the standard distributions differ between libraries.
    const double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return low + (high - low) * static_cast<float>(unit);
}

void DriverBrain::Hold() {
    released_ = false;
    slowFor_ = fallenFor_ = offRoadFor_ = 0;
    headwayMarked_ = false;
}

float DriverBrain::AllowedSpeed(float distance, float lateral) const {
    const racepos::TrackPath& line = path_.Line();
    const float d = line.Wrap(distance);
    const size_t i = line.SegmentAt(d);
    const float toNext = line.DistanceAt(i + 1) - d;
    const auto on = [&](int k) {
        const std::vector<float>& profile = profiles_[k];
        const float next = profile[(i + 1) % profile.size()];
        return std::min(profile[i], std::sqrt(next * next + 2 * deceleration_ * toNext));
    };
    // Between the two profiled lines either side of its own; the slower one where one is unlimited.
    const float place = profileSpan_ > 0 ? (lateral / profileSpan_ + 1) * (kProfileLines - 1) / 2 : 0;
    const int below = std::clamp(static_cast<int>(std::floor(place)), 0, kProfileLines - 2);
    const float t = std::clamp(place - static_cast<float>(below), 0.0f, 1.0f);
    const float a = on(below), b = on(below + 1);
    if (std::isinf(a) || std::isinf(b)) return std::min(a, b);
    return a + (b - a) * t;
}

float DriverBrain::UsableHalfWidth(float distance) const {
    return std::max(0.0f, path_.WidthAt(distance) / 2 - kEdgeMargin);
}

void DriverBrain::Locate(glm::vec3 position) {
    const racepos::TrackPath& line = path_.Line();
    racepos::TrackPath::Projection at;
    const bool first = !placed_;
    if (first) {
        at = line.ProjectNearest(position);
        // A rider in the second half of the lap is behind the first waypoint, on the grid.
        wraps_ = at.distance >= line.Length() / 2 ? -1 : 0;
        placed_ = true;
    } else {
        at = line.ProjectFrom(position, segment_);
        // Far off the road the walk from the last segment may stop at the wrong part of the line.
        if (at.offset > path_.Width(at.segment)) at = line.ProjectNearest(position);
        const float moved = at.distance - distance_;
        if (moved < -line.Length() / 2) ++wraps_;
        if (moved > line.Length() / 2) --wraps_;
    }
    lap_ = std::max(lap_, wraps_);
    if (!first) {
        // Waypoints moved over since the last step, the short way round the loop: forward counts up,
        // back down, so riding back over some and forward again does not count them twice.
        const int waypoints = static_cast<int>(path_.WaypointCount());
        int moved = static_cast<int>(at.segment) - static_cast<int>(segment_);
        if (moved > waypoints / 2) moved -= waypoints;
        if (moved < -waypoints / 2) moved += waypoints;
        progress_ += moved;
        waypointsPassed_ = std::max(waypointsPassed_, progress_);
    }
    segment_ = at.segment;
    distance_ = at.distance;
    // The road here, for the rest of the step.
    along_ = line.SegmentDirection(segment_);
    side_ = path_.SideAt(distance_);
    usable_ = UsableHalfWidth(distance_);
    lateral_ = glm::dot(position - at.point, side_);
    below_ = at.point.y - position.y;
}

void DriverBrain::Ease(float& value, float goal, float dt) const {
    const float step = dt / inputTime_;
    value += std::clamp(goal - value, -step, step);
}

DriveDecision DriverBrain::Drive(const RiderState& rider, std::span<const Traffic> others, float dt) {
    if (!Finite(rider.position) || !Finite(rider.forward) || !Finite(rider.velocity) || !(dt > 0))
        throw std::invalid_argument(fmt::format(
            "rider state on path \"{}\" is not finite (position ({}, {}, {}), velocity ({}, {}, {}), step {} s)",
            path_.Name(), rider.position.x, rider.position.y, rider.position.z, rider.velocity.x, rider.velocity.y,
            rider.velocity.z, dt));
    Locate(rider.position);
    if (!released_) {
        released_ = true;
        reactionLeft_ = Uniform(kMinReaction, kMaxReaction);
        offset_ = offsetGoal_ = std::clamp(lateral_, -usable_, usable_);
        wanderLeft_ = Uniform(1.0f, 3.0f);
    }
    if (reactionLeft_ > 0) {
        reactionLeft_ = std::max(0.0f, reactionLeft_ - dt);
        inputs_ = {};
        return {inputs_, std::nullopt};
    }

    const float speed = glm::length(rider.velocity);
    slowFor_ = speed < kStuckSpeed ? slowFor_ + dt : 0;
    fallenFor_ = rider.upright && below_ < kFallenOffDepth ? 0 : fallenFor_ + dt;
    const bool offRoad = std::abs(lateral_) > path_.WidthAt(distance_) / 2 + kOffRoadMargin;
    offRoadFor_ = settings_.putBackOffRoad && offRoad ? offRoadFor_ + dt : 0;
    // Moving but getting nowhere along the line (circling off the road, sliding along a wall) is stuck too.
    const float along = static_cast<float>(wraps_) * path_.Line().Length() + distance_;
    if (!headwayMarked_ || along - headwayFrom_ > kStuckHeadway) {
        headwayMarked_ = true;
        headwayFrom_ = along;
        noHeadwayFor_ = 0;
    }
    noHeadwayFor_ += dt;
    if (slowFor_ >= kStuckSeconds || fallenFor_ >= kFallenSeconds || noHeadwayFor_ >= kNoHeadwaySeconds ||
        offRoadFor_ >= kOffRoadSeconds)
        return PutBack(others);

    const float followCap = PlanLine(rider, others, dt);
    // A line is chosen on the straights and held through a bend, where moving across asks for more grip.
    const bool wandering = offsetRate_ == kWanderRate;
    if (!wandering || std::abs(path_.Curvature(segment_)) < kStraightCurvature)
        offset_ += std::clamp(offsetGoal_ - offset_, -offsetRate_ * dt, offsetRate_ * dt);
    offset_ = std::clamp(offset_, -usable_, usable_);

    // Looking a little ahead for the speed covers the time the brakes take to bite; the line it is
    // moving to may be the tighter one.
    constexpr float kBrakeAnticipation = 0.3f;
    const float ahead = distance_ + speed * kBrakeAnticipation;
    // Off its line, the turn back to it is a bend too.
    const float wanted = AimCurvature(rider, speed);
    const float turnSpeed = wanted != 0 ? std::sqrt(cornerAcceleration_ / std::abs(wanted))
                                         : std::numeric_limits<float>::infinity();
    const float target = std::min({settings_.topSpeed, AllowedSpeed(ahead, offset_), AllowedSpeed(ahead, offsetGoal_),
                                   turnSpeed, followCap});
    const float error = target - speed;
    constexpr float kThrottleBand = 1.5f, kBrakeDeadband = 0.3f, kBrakeBand = 1.0f;
    float throttle = std::clamp(error / kThrottleBand, 0.0f, 1.0f);
    // At a standstill a bike's brake input backs it up.
    float brake = speed < kStopSpeed ? 0.0f : std::clamp((-error - kBrakeDeadband) / kBrakeBand, 0.0f, 1.0f);
    float steer = SteerFor(wanted, speed);
    if (!rider.grounded) {
        // In the air: land straight, and a locked wheel would only skid on landing.
        steer = 0;
        brake = 0;
    }
    Ease(inputs_.throttle, throttle, dt);
    Ease(inputs_.brake, brake, dt);
    Ease(inputs_.steer, steer, dt);
    return {inputs_, std::nullopt};
}

float DriverBrain::PlanLine(const RiderState& rider, std::span<const Traffic> others, float dt) {
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    wanderLeft_ -= dt;
    if (wanderLeft_ <= 0) {
        offsetGoal_ = Uniform(-1, 1) * usable_ * kWanderShare;
        offsetRate_ = kWanderRate;
        wanderLeft_ = Uniform(2.0f, 6.0f);
    }

    // The others as this rider sees them along the road. Riders on another level (a bridge, a rider
    // in the air over a crest) are not in the way.
    constexpr float kOtherLevel = 3.0f;
    neighbours_.clear();
    for (const Traffic& other : others) {
        const glm::vec3 apart = other.position - rider.position;
        if (std::abs(apart.y) > kOtherLevel) continue;
        neighbours_.push_back({glm::dot(apart, along_), lateral_ + glm::dot(apart, side_), glm::dot(other.velocity, along_)});
    }

    // Riders beside this one bound the lines on their side of its own; squeezed between two, it keeps
    // to the middle.
    float low = -usable_, high = usable_;
    for (const Neighbour& n : neighbours_)
        if (std::abs(n.ahead) < kBeside) {
            if (n.lateral >= offset_)
                high = std::min(high, n.lateral - kClearance);
            else
                low = std::max(low, n.lateral + kClearance);
        }
    if (low > high) low = high = (low + high) / 2;

    // The nearest rider ahead on this line that it is closing on.
    const float ownSpeed = glm::dot(rider.velocity, along_);
    constexpr float kLookBase = 8.0f, kLookTime = 2.0f, kCloseBehind = 6.0f;
    const Neighbour* blocker = nullptr;
    for (const Neighbour& n : neighbours_) {
        const float closing = ownSpeed - n.speed;
        const float look = kLookBase + std::max(closing, 0.0f) * kLookTime;
        if (n.ahead <= 0 || n.ahead > look || std::abs(n.lateral - offset_) >= kClearance) continue;
        if (closing <= 0 && n.ahead > kCloseBehind) continue;
        if (!blocker || n.ahead < blocker->ahead) blocker = &n;
    }

    float cap = kUnlimited;
    if (blocker) {
        // A line is free when it is in the room beside and nobody just ahead rides on it.
        const auto free = [&](float line) {
            if (line < low || line > high) return false;
            return std::none_of(neighbours_.begin(), neighbours_.end(), [&](const Neighbour& n) {
                return n.ahead > -kBeside && n.ahead < kLookBase + blocker->ahead &&
                       std::abs(n.lateral - line) < kClearance;
            });
        };
        float best = kUnlimited;
        for (const float line : {blocker->lateral - kPassGap, blocker->lateral + kPassGap}) {
            const float inRoom = std::clamp(line, low, high);
            if (free(inRoom) && std::abs(inRoom - offset_) < std::abs(best - offset_)) best = inRoom;
        }
        if (best != kUnlimited) {
            offsetGoal_ = best;
            offsetRate_ = kPassRate;
            wanderLeft_ = std::max(wanderLeft_, 1.5f);
        } else {
            // No room to pass: ride behind it at its speed, a little slower when close.
            cap = std::max(0.0f, blocker->speed - (blocker->ahead < kCloseBehind ? 1.0f : 0.0f));
        }
    }
    // Out of the way of those beside.
    if (const float room = std::clamp(offsetGoal_, low, high); room != offsetGoal_) {
        offsetGoal_ = room;
        offsetRate_ = kPassRate;
    }
    return cap;
}

float DriverBrain::AimCurvature(const RiderState& rider, float speed) const {
    const glm::vec3 forward = Flat(rider.forward);
    if (glm::length(forward) < 1e-3f) return 0;
    // Seen from where the bike will be, and where it will point, by the time its lean follows the
    // steering: on the arc its last steer input rides.
    const float travel = speed * kSteerLag;
    const float yaw = inputs_.steer * FullSteerCurvature(speed) * travel;
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 right(f.z, 0, -f.x);
    const glm::vec3 from = rider.position + (f * std::cos(yaw / 2) + right * std::sin(yaw / 2)) * travel;
    f = f * std::cos(yaw) + right * std::sin(yaw);
    right = glm::vec3(f.z, 0, -f.x);
    const float look = std::max(kMinLookAhead, speed * kLookAheadTime);
    const float aim = distance_ + travel + look;
    const float line = std::clamp(offset_, -UsableHalfWidth(aim), UsableHalfWidth(aim));
    const glm::vec3 toAim = Flat(path_.PointAt(aim, line) - from);
    const float aimDistance = glm::length(toAim);
    if (aimDistance < 1e-3f) return 0;
    const float angle = std::atan2(glm::dot(toAim, right), glm::dot(toAim, f));
    // Pure pursuit: the arc through the aim point; facing away from it, the tightest such arc.
    constexpr float kQuarter = 1.5707964f;
    const float turn = std::abs(angle) > kQuarter ? (angle > 0 ? 1.0f : -1.0f) : std::sin(angle);
    return 2 * turn / aimDistance;
}

float DriverBrain::FullSteerCurvature(float speed) const {
    return std::min(settings_.lockCurvature, kGravity * tanMaxLean_ / std::max(speed * speed, 1e-3f));
}

float DriverBrain::SteerFor(float curvature, float speed) const {
    const float speedSq = std::max(speed * speed, 1e-3f);
    const float fullSteer = FullSteerCurvature(speed);
    // Running a little wide is better than asking the tyres for more than they have.
    const float gripLimit = kGripUse * CorneringGrip() * kGravity / speedSq / fullSteer;
    const float most = std::min(1.0f, gripLimit);
    return std::clamp(curvature / fullSteer, -most, most);
}

void DriverBrain::PutBackMovedTo(glm::vec3 position) {
    Locate(position);
    offset_ = offsetGoal_ = std::clamp(lateral_, -usable_, usable_);
}

DriveDecision DriverBrain::PutBack(std::span<const Traffic> others) {
    slowFor_ = fallenFor_ = offRoadFor_ = 0;
    headwayMarked_ = false;
    ++putBacks_;
    inputs_ = {};
    const racepos::TrackPath& line = path_.Line();
    const float at = line.DistanceAt(segment_);
    const float usable = UsableHalfWidth(at);
    // On its own line, or beside it where another rider stands there.
    constexpr float kRoom = 2.5f;
    const glm::vec3 forward = line.SegmentDirection(segment_);
    float lateral = std::clamp(offset_, -usable, usable);
    for (const float shift : {0.0f, kRoom, -kRoom, 2 * kRoom, -2 * kRoom}) {
        const float candidate = std::clamp(offset_ + shift, -usable, usable);
        const glm::vec3 spot = path_.PointAt(at, candidate);
        const bool taken = std::any_of(others.begin(), others.end(),
                                       [&](const Traffic& other) { return glm::length(other.position - spot) < kRoom; });
        if (!taken) {
            lateral = candidate;
            break;
        }
    }
    offset_ = offsetGoal_ = lateral;
    Placement place{path_.PointAt(at, lateral), forward};
    Locate(place.position);
    return {inputs_, place};
}

}  // namespace pm::vehicle
