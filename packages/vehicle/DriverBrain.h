#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "packages/vehicle/WaypointPath.h"

namespace pm::vehicle {

// What a computer rider knows of its own bike in a step.
struct RiderState {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};  // where the bike's nose points
    glm::vec3 velocity{0.0f};    // m/s
    bool grounded = true;        // a wheel on the ground
    bool upright = true;         // not lying on its side or upside down
};

// Another rider (or anything else on the road) to pass rather than ride into.
struct Traffic {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
};

// The inputs a rider gives its bike, the same as a player's: throttle and brake 0..1, steer -1..1
// (positive to the right, a share of the steering the bike allows at its speed).
struct DriveInputs {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
};

// Where to put a stuck rider back: a point on the road (its surface, not above it) and the riding
// direction there.
struct Placement {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
};

struct DriveDecision {
    DriveInputs inputs;
    std::optional<Placement> putBack;  // set in the step that gives up on the rider's position
};

struct DriverSettings {
    float topSpeed = 100.0f / 3.6f;  // m/s: the most the rider asks of its bike
    // 0..1: how close to the road's grip it takes bends and how late it brakes.
    float skill = 0.8f;
    float grip = 1.0f;  // friction coefficient of the road, as the rider judges it
    // How a steer input turns the bike: at full steer it rides a curvature (1/m) of lockCurvature at
    // walking pace, and at speed the one a lean of maxLean balances (g·tan(maxLean) / v²).
    float maxLean = 0.785f;  // radians
    float lockCurvature = 0.4f;
    // Put back when it has been too far off the road for too long (where barriers can shut a rider out
    // of it); else it finds its own way back.
    bool putBackOffRoad = false;

    // Empty when every value is usable, else what is wrong, naming the field.
    std::string Problem() const;
};

// The driving of one computer rider, free of any world: the rider's state and the traffic around it
// in, the inputs for its bike out, one fixed step at a time.
//
// It aims at a point on its line 0.6 s ahead at its speed, seen from where the bike will be once its
// lean has followed the steering (0.3 s on), and steers the curvature that reaches it. Its speed is the
// lowest of its top speed, the corner speed √(μ·g·r) times a skill factor at the bends of its line (μ
// the road's grip, or tan(maxLean) where the bike cannot lean deep enough for that grip), the speed
// from which it can still brake for a slow bend ahead, and the speed at which the turn back to its
// line is such a bend. Its line keeps a slowly varying offset from the centre, moved aside to pass a
// rider ahead and kept clear of riders beside it. A rider below 7 km/h for 2 s, getting less than 2 m
// further along the line in 2.5 s at any speed, off its wheels or fallen off the road for 1 s, or (with
// putBackOffRoad) more than 3 m beyond the road's edge for 1 s, is
// put back on the path at the last waypoint it passed. Each release
// after a hold starts with a reaction time of 0.15 to 0.5 s, and the inputs move at a rate that takes
// a full steer about 0.1 s. Its randomness is one stream of its own, seeded at construction: the same
// seed and the same states give the same inputs.
class DriverBrain {
public:
    // Throws std::invalid_argument with the settings' problem when they are not usable.
    DriverBrain(const WaypointPath& path, std::uint64_t seed, const DriverSettings& settings = {});

    // Throws std::invalid_argument with the problem, keeping the settings it had, when they are not usable.
    void SetSettings(const DriverSettings& settings);
    const DriverSettings& Settings() const { return settings_; }

    // The rider is held (at the start, or stopped): the next Drive begins with a new reaction time, in
    // which its inputs are all 0.
    void Hold();
    // Its put-back was moved elsewhere (`position`, on the road): it goes on from there.
    void PutBackMovedTo(glm::vec3 position);
    // One step of `dt` seconds. `others`: the traffic, without this rider.
    DriveDecision Drive(const RiderState& rider, std::span<const Traffic> others, float dt);

    const DriveInputs& Inputs() const { return inputs_; }
    // Laps completed: the first waypoint passed going forward, a start on the grid behind it not
    // counted, riding back over it and forward again not counted twice.
    int Lap() const { return lap_; }
    // Waypoints passed going forward since it was first placed, over every lap; riding back over some
    // and forward again does not count them twice.
    int WaypointsPassed() const { return waypointsPassed_; }
    // Where the rider was found in its last step: along the line (0 to its length), the segment (the
    // last waypoint passed) and its distance right of the centre line.
    float Distance() const { return distance_; }
    size_t LastWaypoint() const { return segment_; }
    float Lateral() const { return lateral_; }
    // The line it rides: its offset right of the centre line.
    float LineOffset() const { return offset_; }
    // The speed (m/s) it holds at `distance` on the line `lateral` metres right of the centre, with its
    // settings, top speed aside.
    float AllowedSpeed(float distance, float lateral) const;
    // Seconds left of its reaction time, 0 once it rides.
    float ReactionLeft() const { return reactionLeft_; }
    // Times it was put back on the path.
    int PutBacks() const { return putBacks_; }

    static constexpr float kLookAheadTime = 0.6f;  // s at the current speed
    static constexpr float kMinLookAhead = 4.0f;   // m
    static constexpr float kSteerLag = 0.3f;       // s for a bike's lean to follow its steering
    static constexpr float kStuckSpeed = 7.0f / 3.6f;
    static constexpr float kStuckSeconds = 2.0f;
    // Getting less than kStuckHeadway (m) further along the line in kNoHeadwaySeconds, at any speed.
    static constexpr float kStuckHeadway = 2.0f;
    static constexpr float kNoHeadwaySeconds = 2.5f;
    static constexpr float kFallenSeconds = 1.0f;
    // Beyond the road's edge by more than this (m) for kOffRoadSeconds: landed outside a barrier
    // after a crest, or run wide past the reach of a checkpoint, it would miss that and lose the lap.
    static constexpr float kOffRoadMargin = 3.0f;
    static constexpr float kOffRoadSeconds = 1.0f;
    // Deeper than this (m) under the line, a rider has fallen off the road: it counts as fallen.
    static constexpr float kFallenOffDepth = 3.0f;
    // Slower than this (m/s) it does not brake: a bike's brake input backs it up from a standstill.
    static constexpr float kStopSpeed = 1.0f;
    static constexpr float kMinReaction = 0.15f, kMaxReaction = 0.5f;
    // Seconds a rider's inputs take from none to full; each rider draws its own in this range.
    static constexpr float kMinInputTime = 0.08f, kMaxInputTime = 0.12f;
    // How far from the road's edge a rider's line keeps (m), and the share of the rest it wanders over.
    static constexpr float kEdgeMargin = 1.5f;
    static constexpr float kWanderShare = 0.7f;
    static constexpr float kWanderRate = 0.6f;  // m/s across the road while wandering
    static constexpr float kPassRate = 2.0f;    // m/s across the road to pass
    // Where the line bends less than this (1/m) it counts as straight: lines wander only there.
    static constexpr float kStraightCurvature = 1.0f / 150;
    // The share of the road's grip the steering asks for at most.
    static constexpr float kGripUse = 0.95f;
    // Lateral distance between two riders' lines that is clear, and the gap a pass aims for.
    static constexpr float kClearance = 1.6f;
    static constexpr float kPassGap = 2.2f;
    // Another rider less than this far ahead or behind (m) is beside this one.
    static constexpr float kBeside = 4.0f;
    // Corner speed factor and braking (share of grip·g) at skill 0 and 1.
    static constexpr float kCornerFactorLow = 0.7f, kCornerFactorHigh = 0.95f;
    static constexpr float kBrakingLow = 0.45f, kBrakingHigh = 0.65f;

private:
    float Uniform(float low, float high);
    void Locate(glm::vec3 position);
    float UsableHalfWidth(float distance) const;
    float LineOf(int profile) const;
    // The lateral acceleration (in g) a bend can take: the road's grip, or the bike's deepest lean
    // where that holds less.
    float CorneringGrip() const;
    // Sets the line's goal for this step; returns the speed cap behind a rider it cannot pass.
    float PlanLine(const RiderState& rider, std::span<const Traffic> others, float dt);
    // The curvature (1/m) that takes the bike to its aim point.
    float AimCurvature(const RiderState& rider, float speed) const;
    // The curvature (1/m) a full steer rides at `speed`.
    float FullSteerCurvature(float speed) const;
    // The steer input that rides `curvature` at `speed`.
    float SteerFor(float curvature, float speed) const;
    DriveDecision PutBack(std::span<const Traffic> others);
    void Ease(float& value, float goal, float dt) const;

    const WaypointPath& path_;
    std::mt19937_64 random_;
    DriverSettings settings_;
    // Speed profiles of lines across the road, evenly spaced from its left edge to its right, at the
    // widest usable width of the path.
    static constexpr int kProfileLines = 5;
    std::array<std::vector<float>, kProfileLines> profiles_;
    float profileSpan_ = 0;
    float deceleration_ = 0;
    float cornerAcceleration_ = 0;  // m/s² it takes a bend at
    float tanMaxLean_ = 1;
    float inputTime_ = 0.1f;

    bool placed_ = false;
    size_t segment_ = 0;
    float distance_ = 0;
    float lateral_ = 0;
    float below_ = 0;  // m under the line
    glm::vec3 along_{0, 0, 1}, side_{1, 0, 0};  // the riding direction and its right there
    float usable_ = 0;                          // the half width its line may use there
    int wraps_ = 0;
    int lap_ = 0;
    int progress_ = 0;  // waypoints ahead of where it was first found (negative: behind)
    int waypointsPassed_ = 0;

    bool released_ = false;
    float reactionLeft_ = 0;
    float slowFor_ = 0, fallenFor_ = 0, offRoadFor_ = 0;
    bool headwayMarked_ = false;  // headwayFrom_ holds where along the line it must get on from
    float headwayFrom_ = 0, noHeadwayFor_ = 0;
    int putBacks_ = 0;

    float offset_ = 0, offsetGoal_ = 0, offsetRate_ = kWanderRate;
    float wanderLeft_ = 0;
    DriveInputs inputs_;

    // Another rider as this one sees it: metres ahead along the road, its distance right of the
    // centre line and its speed along the road.
    struct Neighbour {
        float ahead, lateral, speed;
    };
    std::vector<Neighbour> neighbours_;  // scratch, kept to spare an allocation per step
};

}  // namespace pm::vehicle
