#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "packages/racepos/TrackPath.h"
#include "packages/vehicle/DriverBrain.h"

namespace pm::vehicle::testing {

// A bike reduced to its kinematics, to test the driving without a physics world: throttle and brake
// change its speed, a steer input asks for the curvature DriverSettings describes, and the bike
// reaches it with the lag of leaning in. Past the tyres' grip it runs wide (the curvature is held to
// grip·g / v²) and notes the skid. It rides at the height of the line under it.
class KinematicRider {
public:
    KinematicRider(const racepos::TrackPath& ground, glm::vec3 position, glm::vec3 forward, DriverSettings bike = {})
        : ground_(ground), bike_(bike) {
        Place({position, forward});
    }

    float acceleration = 7.0f;  // m/s² at full throttle from standstill
    float topSpeed = 60.0f;     // m/s the engine can reach
    float braking = 9.0f;       // m/s² at full brake
    float leanLag = 0.15f;      // s for the turn to follow the steering
    bool blocked = false;       // held in place (against a wall): no speed
    bool spinning = false;      // its wheels turn at its speed, but it gets nowhere (a hollow, a mud hole)
    bool upright = true;
    float height = 0;  // m above the road it rides (below it when negative)

    float speed = 0;
    float curvature = 0;
    bool skidded = false;
    float maxLateralAcceleration = 0;

    glm::vec3 Position() const { return position_; }
    glm::vec3 Forward() const { return {std::sin(heading_), 0, std::cos(heading_)}; }
    RiderState State() const { return {position_, Forward(), Forward() * speed, true, upright}; }
    Traffic AsTraffic() const { return {position_, Forward() * speed}; }

    void Place(const Placement& at) {
        position_ = at.position;
        heading_ = std::atan2(at.forward.x, at.forward.z);
        speed = 0;
        curvature = 0;
        segment_ = ground_.ProjectNearest(position_).segment;
    }

    void Step(const DriveInputs& in, float dt) {
        const float drive = in.throttle * acceleration * std::max(0.0f, 1 - speed / topSpeed);
        speed = std::max(0.0f, speed + (drive - in.brake * braking) * dt);
        if (blocked) speed = 0;
        constexpr float kG = 9.81f;
        const float full = std::min(bike_.lockCurvature, kG * std::tan(bike_.maxLean) / std::max(speed * speed, 1e-3f));
        curvature += (in.steer * full - curvature) * std::min(1.0f, dt / leanLag);
        const float gripCurvature = bike_.grip * kG / std::max(speed * speed, 1e-3f);
        if (std::abs(curvature) > gripCurvature * 1.001f) skidded = true;
        const float turn = std::clamp(curvature, -gripCurvature, gripCurvature);
        maxLateralAcceleration = std::max(maxLateralAcceleration, speed * speed * std::abs(turn));
        heading_ += turn * speed * dt;
        if (!spinning) position_ += Forward() * speed * dt;
        const racepos::TrackPath::Projection under = ground_.ProjectFrom(position_, segment_);
        segment_ = under.segment;
        position_.y = under.point.y + height;
    }

private:
    const racepos::TrackPath& ground_;
    DriverSettings bike_;
    glm::vec3 position_{0.0f};
    float heading_ = 0;
    size_t segment_ = 0;
};

}  // namespace pm::vehicle::testing
