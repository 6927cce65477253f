/*
 * Measures a built track and folds the figures into one difficulty number. MeasureTrack walks the
 * centre line once for the sums, then adds the airtime of each jump and an ideal lap time from a
 * speed profile limited by grip, braking and acceleration. DifficultyScore works on those metrics
 * alone and needs no track.
 */
#include "game/tracks/TrackMetrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/tracks/TrackStyle.h"

namespace pm::tracks {

// Takes the launch angle from the last 2 m before the lip, then steps the arc until it is at or
// below the road. A step of 1/480 s is about 5 cm of travel at 25 m/s. A flight that never lands
// returns the 10 s cap.
float JumpAirtime(const Track& track, const Jump& jump, float speed) {
    constexpr float kStep = 1.0f / 480, kLongest = 10, kSlopeRun = 2;
    const float y0 = track.SampleAt(jump.lip).position.y;
    const float slope = (y0 - track.SampleAt(jump.lip - kSlopeRun).position.y) / kSlopeRun;
    const float angle = std::atan(slope);
    const float vx = speed * std::cos(angle), vy = speed * std::sin(angle);
    for (float t = kStep; t < kLongest; t += kStep) {
        const float y = y0 + vy * t - 0.5f * MetricBike::kGravity * t * t;
        if (y <= track.SampleAt(jump.lip + vx * t).position.y) return t;
    }
    return kLongest;
}

namespace {

float IdealLapTime(const Track& track) {
    const std::vector<CentreSample>& line = track.centreLine;
    const size_t n = line.size();
    const float ds = track.length / static_cast<float>(n);
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i) {
        const float k = std::abs(line[i].curvature);
        // From v²/r = μ·g. The floor on k avoids dividing by zero on a straight, where the top
        // speed then wins. With friction 1, a 16 m bend allows about 12.5 m/s.
        const float grip = std::sqrt(line[i].friction * MetricBike::kGravity / std::max(k, 1e-6f));
        v[i] = std::min(MetricBike::kTopSpeed, grip);
    }
    // Braking into each bend from behind, then accelerating out of it; twice round, as the lap closes.
    for (size_t pass = 0; pass < 2 * n; ++pass) {
        // Runs backwards, so each sample sees its successor's limit. The second round carries
        // limits across the start line.
        const size_t i = (n - 1 - pass % n), next = (i + 1) % n;
        const float brake = MetricBike::kBraking * line[i].friction * MetricBike::kGravity;
        v[i] = std::min(v[i], std::sqrt(v[next] * v[next] + 2 * brake * ds));
    }
    // This can't break the braking limits: a speed lowered here is still no less than the one
    // before it.
    for (size_t pass = 0; pass < 2 * n; ++pass) {
        const size_t i = pass % n, next = (i + 1) % n;
        const float push = std::min(MetricBike::kAcceleration, line[i].friction * MetricBike::kGravity);
        v[next] = std::min(v[next], std::sqrt(v[i] * v[i] + 2 * push * ds));
    }
    float time = 0;
    // Segment length over the mean of its two end speeds, exact for constant acceleration.
    for (size_t i = 0; i < n; ++i) time += 2 * ds / (v[i] + v[(i + 1) % n]);
    return time;
}

}  // namespace

TrackMetrics MeasureTrack(const Track& track) {
    TrackMetrics m;
    m.length = track.length;
    const size_t n = track.centreLine.size();
    const float ds = track.length / static_cast<float>(n);
    float bend = 0, tightest = 0, slow = 0, width = 0, ice = 0;
    for (const CentreSample& s : track.centreLine) {
        width += s.width;
        if (s.friction <= SurfaceFriction(SurfaceId::Ice)) ice += ds;
        const float k = std::abs(s.curvature);
        bend += k * ds;
        tightest = std::max(tightest, k);
        // With friction 1 this counts bends tighter than about 381 m.
        if (k > 0 && std::sqrt(s.friction * MetricBike::kGravity / k) < MetricBike::kTopSpeed) slow += ds;
    }
    m.curvaturePerMetre = bend / track.length;
    // An infinite radius adds 0 to the score, since 200 / ∞ is 0.
    m.smallestRadius = tightest > 0 ? 1 / tightest : INFINITY;
    m.slowShare = slow / track.length;
    m.meanWidth = width / static_cast<float>(n);
    m.iceShare = ice / track.length;
    for (const Drop& d : track.drops) m.dropShare += (d.to - d.from) / track.length;
    m.jumps = static_cast<int>(track.jumps.size());
    for (const Jump& j : track.jumps) m.airtime += JumpAirtime(track, j, MetricBike::kJumpSpeed);
    m.idealLapTime = IdealLapTime(track);
    return m;
}

float DifficultyScore(const TrackMetrics& m) {
    // A 20 m bend adds 10, a 1000 m lap 2 and a mean width of 12 m 4. The number of jumps counts
    // only through airtime, and the ideal lap time not at all.
    return 200 / m.smallestRadius + 100 * m.curvaturePerMetre + 4 * m.slowShare + 1.5f * m.airtime + m.length / 500 +
           2 * (TrackLimits::kMaxRoadWidth - m.meanWidth) + 10 * m.dropShare + 10 * m.iceShare;
}

}  // namespace pm::tracks
