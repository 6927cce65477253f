#pragma once
#include <optional>

#include "game/tracks/Track.h"

namespace pm::tracks {

// What the difficulty metrics assume of the bike.
struct MetricBike {
    static constexpr float kTopSpeed = 220 / 3.6f;  // m/s: the fastest garage bike's forward limit
    static constexpr float kJumpSpeed = 25;         // m/s at the lip, for the airtime estimate
    static constexpr float kAcceleration = 4;       // m/s², at most, for the ideal lap
    static constexpr float kBraking = 0.8f;         // of the grip, for the ideal lap
    static constexpr float kGravity = 9.81f;
};

struct TrackMetrics {
    float length = 0;             // m
    float curvaturePerMetre = 0;  // total |curvature| over the lap / its length (rad/m)
    float smallestRadius = 0;     // m
    // Share of the lap where the bend's grip limit √(μ·g·r) is below the top speed: where riding
    // flat out would slide off.
    float slowShare = 0;
    int jumps = 0;
    float airtime = 0;            // s a lap, every jump at kJumpSpeed
    float meanWidth = 0;          // m
    float dropShare = 0;          // of the lap, beside a drop
    float iceShare = 0;           // of the lap, on ice
    float idealLapTime = 0;       // s, the top bike at the grip limit everywhere (an optimistic bound)
    // The spread of the computer riders' lap times, which only a ridden race can tell: the race's
    // balance runs fill it in; DifficultyScore leaves it out while it is empty.
    std::optional<float> riderLapTimeSpread;
};

TrackMetrics MeasureTrack(const Track& track);

// One number that must rise from level to level: a weighted sum of how tight the tightest bend is,
// how bent the lap is, how much of it forces braking, how long it is in the air, how long and narrow
// it is and how much of it runs beside a drop or on ice.
float DifficultyScore(const TrackMetrics& metrics);

// Seconds in the air from the lip of `jump` at `speed`, flying a ballistic arc over the track's
// elevation along the centre line until it meets the road again.
float JumpAirtime(const Track& track, const Jump& jump, float speed);

}  // namespace pm::tracks
