/*
 * Answers questions about a finished track: heights and samples at a given place, fail zone hits,
 * memory held and a checksum. The lookups only read the stored arrays, and they lean on how those
 * were built: centre samples sorted by distance from 0, and a height grid of at least two columns
 * and two rows. RoadHeightAt builds on SampleAt, while Checksum feeds the track piece by piece
 * into one running Fnv hash, where the order of the calls is part of the result.
 */
#include "game/tracks/Track.h"

#include <algorithm>
#include <cmath>

namespace pm::tracks {

float PropRadius(PropKind kind) {
    switch (kind) {
        case PropKind::Tree: return 2.5f;
        case PropKind::Pine: return 2.0f;
        case PropKind::Rock: return 1.5f;
        case PropKind::TyreStack: return 0.8f;
        case PropKind::Flag: return 0.3f;
        case PropKind::Snowman: return 0.8f;
    }
    // Reached only by a value that is none of the enumerators; a new kind without a case of its
    // own gets this radius.
    return 1.0f;
}

bool HeightField::Contains(float x, float z) const {
    const float maxX = origin.x + spacing * static_cast<float>(columns - 1);
    const float maxZ = origin.y + spacing * static_cast<float>(rows - 1);
    return x >= origin.x && x <= maxX && z >= origin.y && z <= maxZ;
}

float HeightField::HeightAt(float x, float z) const {
    const float gx = std::clamp((x - origin.x) / spacing, 0.0f, static_cast<float>(columns - 1));
    const float gz = std::clamp((z - origin.y) / spacing, 0.0f, static_cast<float>(rows - 1));
    // Capping at the last cell keeps c + 1 on the grid. With 5 columns, a point on the far border
    // has gx = 4, so it uses cell 3 with fx = 1.
    const int c = std::min(static_cast<int>(gx), columns - 2);
    const int r = std::min(static_cast<int>(gz), rows - 2);
    const float fx = gx - static_cast<float>(c), fz = gz - static_cast<float>(r);
    const float h00 = At(c, r), h11 = At(c + 1, r + 1);
    // Below the diagonal (fx >= fz) the triangle (c,r) (c+1,r) (c+1,r+1); above it (c,r) (c+1,r+1) (c,r+1).
    if (fx >= fz) return h00 + (At(c + 1, r) - h00) * fx + (h11 - At(c + 1, r)) * fz;
    // On the diagonal, where fx equals fz, both formulas reduce to h00 + (h11 - h00) * fx, so the
    // surface has no step between the two triangles.
    return h00 + (At(c, r + 1) - h00) * fz + (h11 - At(c, r + 1)) * fx;
}

// Measures the point's offset along the box's own axes instead of turning the box: x across the
// heading, z along it, y always upright. Points exactly on a face count as inside.
bool FailZone::Contains(glm::vec3 point) const {
    const float yaw = glm::radians(yawDegrees);
    const glm::vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
    const glm::vec3 right{forward.z, 0, -forward.x};
    const glm::vec3 d = point - centre;
    return std::abs(glm::dot(d, right)) <= halfExtents.x && std::abs(d.y) <= halfExtents.y &&
           std::abs(glm::dot(d, forward)) <= halfExtents.z;
}

CentreSample Track::SampleAt(float distance) const {
    float d = std::fmod(distance, length);
    // fmod keeps the sign of its first argument, so on a 400 m lap -3 stays -3 until this makes it
    // 397.
    if (d < 0) d += length;
    const auto after = std::upper_bound(centreLine.begin(), centreLine.end(), d,
                                        [](float value, const CentreSample& s) { return value < s.distance; });
    // upper_bound finds the first sample beyond d, so the one before it starts the segment. The
    // first sample's distance of 0 guarantees that there is one before it.
    const size_t i = static_cast<size_t>(after - centreLine.begin()) - 1;
    const size_t j = (i + 1) % centreLine.size();
    const CentreSample& a = centreLine[i];
    const CentreSample& b = centreLine[j];
    // The last segment ends at the lap's length, not at the first sample's 0: from 396 to 400 the
    // span is 4, and d = 398 gives t = 0.5.
    const float span = (j == 0 ? length : b.distance) - a.distance;
    const float t = span > 0 ? (d - a.distance) / span : 0.0f;
    CentreSample s = a;
    s.position = glm::mix(a.position, b.position, t);
    s.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    s.distance = d;
    s.width = a.width + (b.width - a.width) * t;
    s.banking = a.banking + (b.banking - a.banking) * t;
    s.curvature = a.curvature + (b.curvature - a.curvature) * t;
    // Grip is not blended: the whole segment takes the lower value of its two ends.
    s.friction = std::min(a.friction, b.friction);
    return s;
}

// The lateral offset is not clamped, so beyond the road's edge the result continues the banked
// plane and does not follow the verge.
float Track::RoadHeightAt(float distance, float lateral) const {
    const CentreSample s = SampleAt(distance);
    return s.position.y - lateral * std::sin(s.banking);
}

namespace {

template <typename T>
size_t Bytes(const std::vector<T>& v) {
    // Capacity, not size, because spare room in a vector is held memory too.
    return v.capacity() * sizeof(T);
}

class Fnv {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
    }
    template <typename T>
    void Value(const T& value) {
        Add(&value, sizeof value);
    }
    // Only for element types without padding, whose every byte is a value.
    template <typename T>
    void Array(const std::vector<T>& v) {
        // Hashing the count first marks where one array ends, so an element moved to a
        // neighbouring array of the same type changes the bytes fed in.
        Value(v.size());
        Add(v.data(), v.size() * sizeof(T));
    }
    std::uint64_t Hash() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// These types are hashed as raw bytes by Array. A size equal to the sum of the fields proves there
// is no padding, whose bytes could differ between equal tracks. CentreSample is two vectors of 3
// floats plus 5 floats, hence 11.
static_assert(sizeof(CentreSample) == 11 * sizeof(float));
static_assert(sizeof(FailZone) == 7 * sizeof(float));
static_assert(sizeof(Gate) == 9 * sizeof(float));
static_assert(sizeof(Waypoint) == 4 * sizeof(float));
static_assert(sizeof(GridSlot) == 8 * sizeof(float));
static_assert(sizeof(Jump) == 6 * sizeof(float));
static_assert(sizeof(Drop) == 2 * sizeof(float) + sizeof(int) + sizeof(float));

}  // namespace

size_t Track::MemoryBytes() const {
    size_t bytes = sizeof(Track) + Bytes(centreLine) + Bytes(road.positions) + Bytes(road.normals) + Bytes(road.uvs) +
                   Bytes(road.indices) + Bytes(road.surfaces) + Bytes(terrain.heights) + Bytes(barriers) +
                   Bytes(failZones) + Bytes(checkpoints) + Bytes(waypoints) + Bytes(grid) + Bytes(props) +
                   Bytes(jumps) + Bytes(drops);
    // The barriers' own array holds just the Barrier structs; each one's points are a separate
    // allocation.
    for (const Barrier& b : barriers) bytes += Bytes(b.points);
    return bytes;
}

std::uint64_t Checksum(const Track& t) {
    Fnv h;
    const TrackParams& p = t.params;
    h.Value(static_cast<int>(p.mode));
    h.Value(p.seed);
    for (int v : {p.minPoints, p.maxPoints, p.jumps, p.drops, p.icePatches}) h.Value(v);
    for (double v : {p.displacement, p.minCornerAngle, p.minRadius, p.length, p.roadWidth, p.hillHeight, p.maxGrade,
                     p.jumpHeight, p.propDensity, p.height, p.calmAfter, p.gridWiden})
        h.Value(v);
    h.Value(p.course.size());
    // The 1 or 0 before the angle tells a heading of 0 degrees (1, 0) from no heading at all (0,
    // 0).
    for (const CoursePoint& c : p.course)
        for (double v : {c.x, c.z, c.headingDegrees.has_value() ? 1.0 : 0.0, c.headingDegrees.value_or(0)}) h.Value(v);
    h.Value(t.layoutSeed);
    h.Value(t.attempts);
    h.Value(t.length);
    h.Array(t.centreLine);
    h.Array(t.road.positions);
    h.Array(t.road.normals);
    h.Array(t.road.uvs);
    h.Array(t.road.indices);
    h.Array(t.road.surfaces);
    h.Value(t.road.rings);
    h.Value(t.terrain.origin);
    h.Value(t.terrain.spacing);
    h.Value(t.terrain.columns);
    h.Value(t.terrain.rows);
    h.Array(t.terrain.heights);
    h.Value(t.barriers.size());
    for (const Barrier& b : t.barriers) {
        h.Value(b.kind);
        h.Array(b.points);
        h.Value(b.height);
    }
    h.Array(t.failZones);
    h.Value(t.start.line);
    h.Value(t.start.boardPosition);
    h.Value(t.start.boardYawDegrees);
    h.Array(t.checkpoints);
    h.Array(t.waypoints);
    h.Array(t.grid);
    h.Value(t.props.size());
    // Props go in field by field because the one-byte kind ahead of the floats leaves padding in
    // the struct, which Array must not see.
    for (const Prop& prop : t.props) {
        h.Value(prop.kind);
        h.Value(prop.position);
        h.Value(prop.yawDegrees);
        h.Value(prop.scale);
        h.Value(prop.rank);
    }
    h.Array(t.jumps);
    h.Array(t.drops);
    return h.Hash();
}

}  // namespace pm::tracks
