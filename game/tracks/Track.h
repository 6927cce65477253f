#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "game/tracks/TrackParams.h"

// A generated track as plain data (Y up, Z forward, X right; metres; headings in degrees, positive
// from +Z toward +X). The scene builder turns it into meshes, colliders and objects.
namespace pm::tracks {

// What a road triangle is made of: it picks the grip (SurfaceFriction) and the texture (TrackStyle).
enum class SurfaceId : std::uint8_t {
    Dirt,        // the dirt road
    MudRut,      // the two rutted lanes worn into it
    PackedSnow,  // the two lanes packed by riders on snow
    LooseSnow,   // the rest of a snow road
    Ice,         // an ice patch, across the whole road
    Verge,       // the bank from the road's edge down to the ground
};

// One point of the closed centre line, in riding order; the last joins back to the first, which lies
// on the start/finish line.
struct CentreSample {
    glm::vec3 position{0.0f};  // y is the road's elevation at the centre
    glm::vec3 forward{0, 0, 1};  // horizontal unit vector in riding order
    float distance = 0;   // along the line from the start line
    float width = 12;     // of the road, edge to edge
    float banking = 0;    // roll of the road in radians; positive lowers the right edge (a right-hand bend)
    float curvature = 0;  // 1/m seen from above, positive where the line bends right
    float friction = 1;   // the best grip across the road here (μ)

    glm::vec3 Right() const { return {forward.z, 0, -forward.x}; }
};

// The road as a ribbon: rings of vertices across the road, one ring per centre sample plus a copy of
// the first at the end (so the texture runs on across the line; its normals equal the first ring's).
// Triangles are wound so that (b - a) x (c - a) points out of the surface; normals are smoothed over
// the triangles sharing a vertex, the road's top and its verges apart.
struct RoadMesh {
    // Across a ring, left to right: the left verge's foot, the left edge (for the verge), then the
    // road's top (left edge, the two lanes' four borders, right edge), the right edge (for the verge)
    // and the right verge's foot.
    static constexpr int kRingVertices = 10;
    static constexpr int kFirstTopVertex = 2, kTopVertices = 6;
    // Across the road, from the left edge (0) to the right edge (1): where the lanes' borders lie.
    static constexpr float kLaneBorders[kTopVertices] = {0.0f, 0.2f, 0.36f, 0.64f, 0.8f, 1.0f};

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;  // u across the road (0 left edge .. 1 right edge), v along it
    std::vector<std::uint32_t> indices;
    std::vector<SurfaceId> surfaces;  // one per triangle
    int rings = 0;

    size_t TriangleCount() const { return indices.size() / 3; }
    size_t Vertex(int ring, int column) const { return static_cast<size_t>(ring) * kRingVertices + column; }
};

// The ground around the track: heights on a square grid. Vertex (column c, row r) lies at
// (origin.x + c * spacing, heights[r * columns + c], origin.y + r * spacing). Each cell is two
// triangles split along its diagonal from (c, r) to (c + 1, r + 1).
struct HeightField {
    glm::vec2 origin{0.0f};  // x, z of vertex (0, 0)
    float spacing = 4;
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;

    float At(int column, int row) const { return heights[static_cast<size_t>(row) * columns + column]; }
    bool Contains(float x, float z) const;
    // The surface's height at (x, z), on the triangles above; clamped to the grid at its borders.
    float HeightAt(float x, float z) const;
};

enum class BarrierKind : std::uint8_t { TyreWall, GuardRail };

// A barrier along the outside of a tight bend (tyre wall) or the edge of a drop (guard rail): its foot
// line half a metre beyond the road's edge, at the edge's height, standing `height` metres high.
struct Barrier {
    BarrierKind kind = BarrierKind::TyreWall;
    std::vector<glm::vec3> points;
    float height = 1;
};

// A box below a drop; a rider inside has fallen off the track.
struct FailZone {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.0f};
    float yawDegrees = 0;  // about Y, as a heading

    bool Contains(glm::vec3 point) const;
};

// A line across the road, for a gate trigger: the start/finish line and the checkpoints.
struct Gate {
    glm::vec3 position{0.0f};  // on the road at the centre line
    glm::vec3 forward{0, 0, 1};  // horizontal, in riding order
    float yawDegrees = 0;
    float width = 12;    // of the road there
    float distance = 0;  // along the centre line
};

struct StartLine {
    Gate line;  // across the centre line's first point, distance 0
    glm::vec3 boardPosition{0.0f};  // the start board, beside the road on the right at the line
    float boardYawDegrees = 0;      // its face turned to the riders coming to the line
};

// The computer riders' path: a waypoint about every 4 m along the centre line, the first at the line.
struct Waypoint {
    glm::vec3 position{0.0f};
    float width = 12;
};

// A start slot: behind the line, facing the riding direction, on a generated track; where the race
// puts its riders on a track laid through fixed places (PlayscreenTrack).
struct GridSlot {
    glm::vec3 position{0.0f};  // on the road
    glm::vec3 forward{0, 0, 1};
    float yawDegrees = 0;
    float distance = 0;  // along the centre line, in [0, length): behind the line, just short of a full lap
};

enum class PropKind : std::uint8_t { Tree, Pine, Rock, TyreStack, Flag, Snowman };

// Radius a prop keeps clear around its foot (m at scale 1).
float PropRadius(PropKind kind);

struct Prop {
    PropKind kind = PropKind::Tree;
    glm::vec3 position{0.0f};  // its foot, on the ground
    float yawDegrees = 0;
    float scale = 1;
    // Drawn when rank < the quality's prop density (0..1): lowering the density thins the scenery
    // evenly and always the same way. Furniture of the race (flags, tyre stacks) has rank 0.
    float rank = 0;
};

// A jump on the centre line: a take-off ramp up to the lip, then a landing slope back down.
struct Jump {
    float rampStart = 0;   // distance where the ramp starts
    float lip = 0;         // distance of the lip
    float landingEnd = 0;  // distance where the landing slope meets the ground again
    float height = 0;      // of the lip above the ground it stands on
    float takeOffSlope = 0;
    float landingSlope = 0;
};

// A stretch of road whose outside falls away as a cliff, with fail zones below.
struct Drop {
    float from = 0, to = 0;  // distances along the centre line
    int side = 1;            // -1 left, +1 right of the riding direction
    float depth = 0;         // of the pit below the road
};

struct Track {
    TrackParams params;
    std::uint64_t layoutSeed = 0;  // the seed of the accepted layout (the first one, or a later try)
    int attempts = 0;              // layouts tried, the accepted one included
    float length = 0;

    std::vector<CentreSample> centreLine;
    RoadMesh road;
    HeightField terrain;
    std::vector<Barrier> barriers;
    std::vector<FailZone> failZones;
    StartLine start;
    std::vector<Gate> checkpoints;  // in riding order, strictly inside (0, length)
    std::vector<Waypoint> waypoints;
    std::vector<GridSlot> grid;  // the player's first, then the computer riders'; six behind the line of a generated track
    std::vector<Prop> props;
    std::vector<Jump> jumps;
    std::vector<Drop> drops;

    // The centre line's point, direction, width and the like at any distance (wrapped into the lap),
    // interpolated between samples.
    CentreSample SampleAt(float distance) const;
    // The road's height at a point `lateral` metres right of the centre line (banking included).
    float RoadHeightAt(float distance, float lateral) const;

    // Bytes held by the output's arrays.
    size_t MemoryBytes() const;
};

// FNV-1a over every byte of the output, in a fixed order: equal tracks, equal checksums.
std::uint64_t Checksum(const Track& track);

}  // namespace pm::tracks
