/*
 * Adds road widths, signed curvatures and speed limits to a closed centre line. The constructors
 * check the widths and then measure the curvature at each waypoint once; SpeedProfile later turns
 * those curvatures into corner speeds and spreads them backwards along the line as braking limits.
 * Waypoint indices wrap round, since the last segment leads back to the first waypoint.
 */
#include "packages/vehicle/WaypointPath.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace pm::vehicle {

namespace {

float Heading(glm::vec3 direction) { return std::atan2(direction.x, direction.z); }

// The shortest signed turn, from -π up to π. From 3 to -3 radians the sum is -2.86, which becomes
// 3.42 after adding 2π and gives a turn of 0.28 rather than -6.
float AngleBetween(float from, float to) {
    constexpr float kPi = std::numbers::pi_v<float>;
    float turn = std::fmod(to - from + kPi, 2 * kPi);
    if (turn < 0) turn += 2 * kPi;
    return turn - kPi;
}

std::vector<float> CheckedWidths(const racepos::TrackPath& line, std::vector<float> widths) {
    if (widths.size() != line.SegmentCount())
        throw std::invalid_argument(fmt::format("waypoint path \"{}\": {} road widths for {} waypoints; give one each",
                                                line.Name(), widths.size(), line.SegmentCount()));
    for (size_t i = 0; i < widths.size(); ++i)
        if (!(std::isfinite(widths[i]) && widths[i] > 0))
            throw std::invalid_argument(fmt::format(
                "waypoint path \"{}\": road width {} at waypoint {} is not a positive number of metres", line.Name(),
                widths[i], i));
    return widths;
}

}  // namespace

// The width check reads `line_`, so `line_` has to stay declared before `widths_`.
WaypointPath::WaypointPath(std::string name, std::vector<glm::vec3> points, std::vector<float> widths)
    : line_(std::move(name), std::move(points)), widths_(CheckedWidths(line_, std::move(widths))) {
    MeasureCurvature();
}

WaypointPath::WaypointPath(std::string name, std::vector<glm::vec3> points, float width)
    : line_(std::move(name), std::move(points)), widths_(CheckedWidths(line_, std::vector<float>(line_.SegmentCount(), width))) {
    MeasureCurvature();
}

void WaypointPath::MeasureCurvature() {
    const size_t n = line_.SegmentCount();
    curvatures_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto segmentLength = [&](size_t s) { return line_.DistanceAt(s + 1) - line_.DistanceAt(s); };
        // From the middle of the segment before to the middle of the one after, or the window if wider.
        const float before = std::max(kCurvatureWindow, segmentLength((i + n - 1) % n) / 2);
        const float after = std::max(kCurvatureWindow, segmentLength(i) / 2);
        const float at = line_.DistanceAt(i);
        const size_t from = line_.SegmentAt(at - before), to = line_.SegmentAt(at + after);
        // A segment's direction is the line's at its middle: the turn is over the stretch between them.
        const auto middle = [&](size_t s) { return line_.DistanceAt(s) + segmentLength(s) / 2; };
        // Wrapping mends the difference across the start of the lap: with five 20 m segments,
        // waypoint 0 gives 10 - 90 = -80, which becomes 20.
        const float span = line_.Wrap(middle(to) - middle(from));
        const float turn = AngleBetween(Heading(line_.SegmentDirection(from)), Heading(line_.SegmentDirection(to)));
        // A right-angled bend between 20 m segments gives 1.57 / 20 = 0.079, a radius of about
        // 12.7 m. Without a stretch to measure over, the line counts as straight.
        curvatures_[i] = span > 0 ? turn / span : 0;
    }
}

float WaypointPath::WidthAt(float distance) const {
    const float d = line_.Wrap(distance);
    const size_t i = line_.SegmentAt(d);
    const float t = (d - line_.DistanceAt(i)) / (line_.DistanceAt(i + 1) - line_.DistanceAt(i));
    // The last waypoint blends into the first. A quarter of the way from a width of 8 to one of 12
    // the road is 9 wide.
    return widths_[i] + (widths_[(i + 1) % widths_.size()] - widths_[i]) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec3 WaypointPath::SideAt(float distance) const {
    const glm::vec3 forward = line_.DirectionAt(distance);
    // Riding along +z gives +x. Dropping the height keeps the side level on slopes, and a vertical
    // direction falls back to +x.
    const glm::vec3 flat(forward.z, 0, -forward.x);
    const float length = glm::length(flat);
    return length > 1e-6f ? flat / length : glm::vec3(1, 0, 0);
}

glm::vec3 WaypointPath::PointAt(float distance, float lateral) const {
    return line_.PointAt(distance) + SideAt(distance) * lateral;
}

std::vector<float> WaypointPath::SpeedProfile(float lateralAcceleration, float deceleration, float lateral) const {
    const size_t n = line_.SegmentCount();
    constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    std::vector<float> squared(n);
    for (size_t i = 0; i < n; ++i) {
        const float offset = std::clamp(lateral, -widths_[i] / 2, widths_[i] / 2);
        // A line offset toward the inside of a bend of radius r has the radius r - offset.
        constexpr float kTightest = 0.05f;
        // With curvature 0.05 (radius 20), an offset of 4 to the inside gives 0.05 / 0.8 = 0.0625,
        // radius 16; the same offset outside gives radius 24. The floor keeps the divisor positive
        // when the offset reaches the bend's centre.
        const float bend = std::abs(curvatures_[i]) / std::max(kTightest, 1 - offset * curvatures_[i]);
        // Speeds stay squared until the end, because braking over a distance changes the square by
        // a plain sum.
        squared[i] = bend > 0 ? lateralAcceleration / bend : kUnlimited;
    }
    // Backwards from the slowest waypoint, whose speed nothing ahead can lower: one lap round settles all.
    const size_t slowest = static_cast<size_t>(std::min_element(squared.begin(), squared.end()) - squared.begin());
    for (size_t k = 1; k < n; ++k) {
        const size_t i = (slowest + n - k) % n;
        const size_t next = (i + 1) % n;
        const float segment = line_.DistanceAt(i + 1) - line_.DistanceAt(i);
        // With 10 m/s at the next waypoint, 20 m away, and a deceleration of 5, the limit here is
        // 100 + 200 = 300, about 17.3 m/s. If no waypoint bends, every value stays infinite.
        squared[i] = std::min(squared[i], squared[next] + 2 * deceleration * segment);
    }
    std::vector<float> speeds(n);
    for (size_t i = 0; i < n; ++i) speeds[i] = std::sqrt(squared[i]);
    return speeds;
}

}  // namespace pm::vehicle
