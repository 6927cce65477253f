#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "packages/racepos/TrackPath.h"

namespace pm::vehicle {

// A closed waypoint path for computer riders: the race's centre line (racepos::TrackPath: in riding
// order, the last waypoint joined back to the first) with the road's width at each waypoint, and the
// bends driving slows for. Waypoint i starts segment i of the line.
class WaypointPath {
public:
    // One width per waypoint. Throws std::invalid_argument naming the path (and the waypoint) when the
    // line is not a valid closed line (TrackPath), the widths are not one per waypoint, or a width is
    // not a positive finite number of metres.
    WaypointPath(std::string name, std::vector<glm::vec3> points, std::vector<float> widths);
    // The same width all round.
    WaypointPath(std::string name, std::vector<glm::vec3> points, float width);

    const racepos::TrackPath& Line() const { return line_; }
    const std::string& Name() const { return line_.Name(); }
    size_t WaypointCount() const { return line_.SegmentCount(); }
    float Length() const { return line_.Length(); }

    float Width(size_t waypoint) const { return widths_[waypoint]; }
    // Between waypoints the width changes linearly.
    float WidthAt(float distance) const;
    // Signed curvature (1/m) of the line seen from above at waypoint i: positive where it bends right,
    // 0 on a straight.
    float Curvature(size_t waypoint) const { return curvatures_[waypoint]; }
    // Horizontal unit vector to the right of the riding direction at `distance`.
    glm::vec3 SideAt(float distance) const;
    // The point `lateral` metres right of the centre line (left when negative) at `distance`.
    glm::vec3 PointAt(float distance, float lateral) const;

    // The highest speed (m/s) at each waypoint from which a rider on the line `lateral` metres right of
    // the centre (within the road) can still slow down, braking at `deceleration` (m/s²), to the corner
    // speed of every bend ahead: √(lateralAcceleration / |κ|), with κ the curvature of its line (the
    // inside of a bend is tighter than the centre). Infinite where nothing ahead within a lap asks for
    // less.
    std::vector<float> SpeedProfile(float lateralAcceleration, float deceleration, float lateral = 0) const;

    // A bend is judged over at least this stretch of line either side of a waypoint, or over its
    // neighbouring segments where they are longer: sparse waypoints and densely sampled curves give
    // the same curvature.
    static constexpr float kCurvatureWindow = 5.0f;

private:
    void MeasureCurvature();

    racepos::TrackPath line_;
    std::vector<float> widths_;
    std::vector<float> curvatures_;
};

}  // namespace pm::vehicle
