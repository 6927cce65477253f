#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace pm::testing {

struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Contains(glm::vec3 p) const;
};

// A place on the track: its distance along the centre line, the point there and the riding direction.
struct TrackMark {
    float distance = 0;
    glm::vec3 position{0.0f};
    glm::vec3 forward{0, 0, 1};
};

// Road triangles: three indices each, wound so that (b - a) x (c - a) points up out of the road, with
// normals smoothed over the triangles that share a vertex (a closed strip: no seam at the line).
struct RoadMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
    size_t TriangleCount() const { return indices.size() / 3; }
};

// The small track the race packages' tests share, as geometry (Y up, Z forward, X right; metres).
// A clockwise oval seen from above, about 551 m a lap:
// - the start line across the origin, facing +Z, 30 m into the main straight (x = 0, z -30 to 120);
// - the first bend, radius 40 m, turning right around (40, 0, 120) onto the back straight;
// - the back straight (x = 80, z 120 down to -30) with a hill: a 15 m rounded entry, a 20 m climb at
//   15 %, a sharp crest 4.1 m up (the jump's take-off lip), a 17.5 m descent at 15 % and a 20 m
//   rounded run-out;
// - the second bend, radius 40 m around (40, 0, -30), whose outer edge at the apex is a drop: the
//   ground ends there, and the fail zone lies below it;
// - checkpoints at the apex of each bend, so that cutting across the infield misses one;
// - six grid slots behind the line, two abreast and staggered.
struct TestTrack {
    static constexpr float kRoadWidth = 12.0f;
    static constexpr float kBendRadius = 40.0f;
    static constexpr float kSampleSpacing = 2.0f;  // at most, between centre-line points

    // Closed: the last point joins the first, which lies on the start line.
    std::vector<glm::vec3> centreLine;
    std::vector<float> distances;  // along the line at each point
    float length = 0;
    float roadWidth = kRoadWidth;
    std::vector<TrackMark> checkpoints;  // in riding order
    TrackMark jumpLip;
    std::vector<TrackMark> grid;  // slot 0 first; all behind the line
    Box failZone;

    // Any distance (wrapped into the lap), between the centre-line points.
    TrackMark MarkAt(float distance) const;
    // `columns` strips across the road (2 m wide by default), one ring per centre-line point.
    RoadMesh BuildRoadMesh(int columns = 6) const;
};

// Built once; shared.
const TestTrack& GetTestTrack();

}  // namespace pm::testing
