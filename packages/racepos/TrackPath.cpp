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
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 step = points_[(i + 1) % n] - points_[i];
        const float length = glm::length(step);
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
}

float TrackPath::Wrap(float distance) const {
    float d = std::fmod(distance, length_);
    if (d < 0) d += length_;
    return d < length_ ? d : 0.0f;  // a tiny negative rounds up to the length itself
}

size_t TrackPath::SegmentAt(float distance) const {
    const float d = Wrap(distance);
    const auto next = std::upper_bound(distances_.begin(), distances_.end(), d);
    return static_cast<size_t>(next - distances_.begin()) - 1;
}

glm::vec3 TrackPath::PointAt(float distance) const {
    const float d = Wrap(distance);
    const size_t i = SegmentAt(d);
    return points_[i] + directions_[i] * std::min(d - distances_[i], lengths_[i]);
}

float TrackPath::SegmentDistanceSq(glm::vec3 position, size_t segment, float& along) const {
    const glm::vec3 a = points_[segment];
    along = std::clamp(glm::dot(position - a, directions_[segment]), 0.0f, lengths_[segment]);
    const glm::vec3 apart = position - (a + directions_[segment] * along);
    return glm::dot(apart, apart);
}

TrackPath::Projection TrackPath::Make(glm::vec3 position, size_t segment) const {
    float along = 0;
    const float distanceSq = SegmentDistanceSq(position, segment, along);
    Projection p;
    p.segment = segment;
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
    for (const size_t stride : {size_t{1}, n - 1}) {  // forward, then back
        size_t i = start;
        for (size_t walked = 1; walked < n; ++walked) {
            i = (i + stride) % n;
            const float sq = SegmentDistanceSq(position, i, along);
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
    for (size_t i = 1; i < points_.size(); ++i)
        if (const float sq = SegmentDistanceSq(position, i, along); sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    return Make(position, best);
}

}  // namespace pm::racepos
