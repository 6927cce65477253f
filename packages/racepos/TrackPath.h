#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pm::racepos {

// A closed centre line: points in riding order, the last one joined back to the first. Distances are
// measured along the line from the first point. Segment i runs from point i to point i + 1 (the last
// segment back to point 0).
class TrackPath {
public:
    // Throws std::invalid_argument naming the path and the point when there are fewer than three
    // points, a coordinate is not finite, or two neighbouring points (the last and the first too)
    // coincide.
    TrackPath(std::string name, std::vector<glm::vec3> points);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    size_t SegmentCount() const { return points_.size(); }
    const std::vector<glm::vec3>& Points() const { return points_; }
    // Distance along the line at point i.
    float DistanceAt(size_t point) const { return distances_[point]; }
    // Unit direction of segment i, in riding order.
    glm::vec3 SegmentDirection(size_t segment) const { return directions_[segment]; }

    // Any distance, laps before or after included, brought into [0, Length()).
    float Wrap(float distance) const;
    size_t SegmentAt(float distance) const;
    glm::vec3 PointAt(float distance) const;
    glm::vec3 DirectionAt(float distance) const { return directions_[SegmentAt(distance)]; }

    struct Projection {
        size_t segment = 0;
        float distance = 0;     // along the line, in [0, Length())
        glm::vec3 point{0.0f};  // the nearest point on that segment
        float offset = 0;       // straight-line distance from the projected position to `point`
    };
    // The nearest point found by walking segment by segment from `fromSegment`, forward and back, as
    // long as the line comes nearer. It stays on the part of the line the rider was last on where
    // another part passes close by: a hairpin's other leg, a road that crosses under a bridge.
    Projection ProjectFrom(glm::vec3 position, size_t fromSegment) const;
    // The nearest point over every segment: for placing a rider whose segment is not known yet.
    Projection ProjectNearest(glm::vec3 position) const;

private:
    float SegmentDistanceSq(glm::vec3 position, size_t segment, float& along) const;
    Projection Make(glm::vec3 position, size_t segment) const;
    // The segment holding a distance already in [0, Length()).
    size_t SegmentOfWrapped(float d) const;

    std::string name_;
    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> directions_;
    std::vector<float> lengths_;
    std::vector<float> distances_;  // one more than points: the last is the length
    float length_ = 0;
    // Equal stretches of the line, each with the segment its start lies on: a distance's segment is
    // a step or two from its stretch's, with no search over the whole line.
    std::vector<uint32_t> stretchSegment_;
    float stretchLength_ = 1;
};

}  // namespace pm::racepos
