/*
 * Makes a ring of points measurable: the constructor checks the points and tabulates directions,
 * lengths and start distances, and the queries read those tables without changing them. Going from
 * a distance to a place, the distance is wrapped first and its segment looked up after. Going from
 * a position to the line, segments are compared by squared distance, and the full projection is
 * built only for the nearest one.
 */
#include "packages/racepos/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace pm::racepos {

namespace {
bool Finite(glm::vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
}  // namespace

TrackPath::TrackPath(std::string name, std::vector<glm::vec3> points) : name_(std::move(name)), points_(std::move(points)) {
    const size_t n = points_.size();
    if (n < 3)
        throw std::invalid_argument(
            fmt::format("track path \"{}\": {} points; a closed centre line needs at least 3", name_, n));
    for (size_t i = 0; i < n; ++i)
        if (!Finite(points_[i]))
            throw std::invalid_argument(fmt::format("track path \"{}\": point {} is not a finite position ({}, {}, {})",
                                                    name_, i, points_[i].x, points_[i].y, points_[i].z));
    directions_.resize(n);
    lengths_.resize(n);
    distances_.resize(n + 1);
    // Summed in double, so that rounding does not build up over many short segments.
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 step = points_[(i + 1) % n] - points_[i];
        const float length = glm::length(step);
        // The direction below divides by this length, so a segment of almost no length cannot be
        // allowed.
        if (!(length > 1e-4f))
            throw std::invalid_argument(fmt::format("track path \"{}\": points {} and {} coincide; remove one",
                                                    name_, i, (i + 1) % n));
        directions_[i] = step / length;
        lengths_[i] = length;
        distances_[i] = static_cast<float>(total);
        total += length;
    }
    length_ = static_cast<float>(total);
    distances_[n] = length_;
    stretchLength_ = length_ / static_cast<float>(n);
    stretchSegment_.resize(n);
    // Both the stretch starts and the segment starts increase, so i only moves forward and the
    // table is filled in one pass.
    for (size_t s = 0, i = 0; s < n; ++s) {
        while (i + 1 < n && distances_[i + 1] <= static_cast<float>(s) * stretchLength_) ++i;
        stretchSegment_[s] = static_cast<uint32_t>(i);
    }
}

float TrackPath::Wrap(float distance) const {
    // Most distances are on this lap or the next, where fmod's exact result is the distance itself or
    // the distance less a length (exact in floats within twice the length): no fmod for them.
    if (distance >= 0 && distance < length_) return distance;
    if (distance >= length_ && distance < 2 * length_) return distance - length_;
    float d = std::fmod(distance, length_);
    // fmod keeps the sign of its input: on a 400 m line, -30 stays -30 and becomes 370 here.
    if (d < 0) d += length_;
    return d < length_ ? d : 0.0f;  // a tiny negative rounds up to the length itself
}

size_t TrackPath::SegmentOfWrapped(float d) const {
    // The last segment whose start is at or before d; the walk back mends a stretch rounded high.
    const size_t n = stretchSegment_.size();
    // With segments of 25, 10 and 25 m a stretch is 20 m. Distance 30 falls in stretch 1, which
    // starts on segment 0, and the walk forward moves on to segment 1, which starts at 25. The min
    // covers a distance just under the length whose division rounds up to n.
    size_t i = stretchSegment_[std::min(static_cast<size_t>(d / stretchLength_), n - 1)];
    while (i > 0 && distances_[i] > d) --i;
    while (i + 1 < n && distances_[i + 1] <= d) ++i;
    return i;
}

size_t TrackPath::SegmentAt(float distance) const { return SegmentOfWrapped(Wrap(distance)); }

glm::vec3 TrackPath::PointAt(float distance) const {
    const float d = Wrap(distance);
    const size_t i = SegmentOfWrapped(d);
    // The min keeps rounding from carrying the point beyond the segment's end.
    return points_[i] + directions_[i] * std::min(d - distances_[i], lengths_[i]);
}

float TrackPath::SegmentDistanceSq(glm::vec3 position, size_t segment, float& along) const {
    const glm::vec3 a = points_[segment];
    // Directions have unit length, so the dot product is in metres; clamping it makes a position
    // beyond either end measure to that end point.
    along = std::clamp(glm::dot(position - a, directions_[segment]), 0.0f, lengths_[segment]);
    const glm::vec3 apart = position - (a + directions_[segment] * along);
    return glm::dot(apart, apart);
}

TrackPath::Projection TrackPath::Make(glm::vec3 position, size_t segment) const {
    float along = 0;
    const float distanceSq = SegmentDistanceSq(position, segment, along);
    Projection p;
    p.segment = segment;
    // The end of the last segment is the start of the lap, so Wrap turns the full length into 0.
    p.distance = Wrap(distances_[segment] + along);
    p.point = points_[segment] + directions_[segment] * along;
    p.offset = std::sqrt(distanceSq);
    return p;
}

TrackPath::Projection TrackPath::ProjectFrom(glm::vec3 position, size_t fromSegment) const {
    const size_t n = points_.size();
    float along = 0;
    size_t best = fromSegment % n;
    float bestSq = SegmentDistanceSq(position, best, along);
    const size_t start = best;
    // A stride of n - 1, taken modulo n, is one step back: with 5 segments, 0 goes to 4. The walk
    // back starts from the same segment but must beat the best found going forward.
    for (const size_t stride : {size_t{1}, n - 1}) {  // forward, then back
        size_t i = start;
        for (size_t walked = 1; walked < n; ++walked) {
            i = (i + stride) % n;
            const float sq = SegmentDistanceSq(position, i, along);
            // Stops at the first segment that is no nearer, even if a later one would be. Squared
            // distances of 9, 4, 7, 1 end the walk at 7 and keep the 4.
            if (!(sq < bestSq)) break;
            bestSq = sq;
            best = i;
        }
    }
    return Make(position, best);
}

TrackPath::Projection TrackPath::ProjectNearest(glm::vec3 position) const {
    float along = 0;
    size_t best = 0;
    float bestSq = SegmentDistanceSq(position, 0, along);
    // Only a strictly nearer segment replaces the best, so a tie, as at a shared corner, keeps the
    // lower index.
    for (size_t i = 1; i < points_.size(); ++i)
        if (const float sq = SegmentDistanceSq(position, i, along); sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    return Make(position, best);
}

}  // namespace pm::racepos
