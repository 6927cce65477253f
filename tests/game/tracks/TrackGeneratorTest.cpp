/*
 * Generates a track for each mode and level and checks its geometry by brute force: centre line,
 * road mesh, terrain, checkpoints, props, barriers and fail zones. The fixture builds the track,
 * the parameterised test passes it to ExpectEveryRule, and that runs the single checks from a
 * table, each reading only the finished track. ExpectEveryRule has external linkage, so tests of
 * tracks built another way can use the same rules; the check of the six-slot grid stays outside
 * it. Two further tests compare whole tracks with each other and switch features off through the
 * parameters.
 */
#include <algorithm>
#include <ostream>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackStyle.h"
#include "tests/game/tracks/TrackRules.h"

namespace pm::tracks {
namespace {

glm::vec2 Xz(glm::vec3 p) { return {p.x, p.z}; }

// Positive when b points counter-clockwise of a, negative when clockwise, 0 when they are
// parallel.
double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

// True when segments ab and cd properly cross: c and d lie strictly on opposite sides of ab, and a
// and b on opposite sides of cd. Touching ends and collinear overlaps give a zero and count as no
// crossing. For a (0,0), b (2,0), c (1,-1), d (1,1) the four values are -2, 2, 2, -2, so they
// cross.
bool Cross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
    const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The nearest point of the centre line seen from above, by brute force over every segment.
struct Nearest {
    float distance = 1e30f;
    // Index of the sample at the nearer end of the closest segment; callers read the road's width
    // there.
    size_t sample = 0;
};
// Projects p onto each segment, including the one from the last sample back to the first, and
// clamps the foot to the segment's ends. The squared segment length is a divisor, so neighbouring
// samples must differ in x/z.
Nearest NearestOnLine(const Track& t, glm::vec2 p) {
    Nearest best;
    const size_t n = t.centreLine.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = Xz(t.centreLine[i].position), b = Xz(t.centreLine[(i + 1) % n].position);
        const float along = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        const float d = glm::distance(p, a + (b - a) * along);
        // With along at 0.7 the segment's far end is nearer; on the last segment the modulo turns
        // that into sample 0.
        if (d < best.distance) best = {d, along < 0.5f ? i : (i + 1) % n};
    }
    return best;
}

// The highest corner of the terrain cell under (x, z): no point of the cell's surface is higher.
float CellTop(const HeightField& f, float x, float z) {
    // The origin is a 2D point whose y holds world z. Clamping to columns - 2 keeps c + 1 a valid
    // column, so a place outside the field reads the border cell; callers who care must test
    // Contains first.
    const int c = std::clamp(static_cast<int>(std::floor((x - f.origin.x) / f.spacing)), 0, f.columns - 2);
    const int r = std::clamp(static_cast<int>(std::floor((z - f.origin.y) / f.spacing)), 0, f.rows - 2);
    return std::max({f.At(c, r), f.At(c + 1, r), f.At(c, r + 1), f.At(c + 1, r + 1)});
}

struct Level {
    TrackMode mode;
    int level;
};
// gtest finds this by argument-dependent lookup and prints the level in failure messages instead
// of the struct's raw bytes.
void PrintTo(const Level& l, std::ostream* out) { *out << ModeName(l.mode) << " level " << l.level; }
// Suffix of each test's name. gtest needs these to be unique, which mode and level together are.
std::string Name(const testing::TestParamInfo<Level>& info) {
    return std::string(ModeName(info.param.mode)) + std::to_string(info.param.level);
}
std::vector<Level> AllLevels() {
    std::vector<Level> levels;
    for (TrackMode mode : {TrackMode::Dirt, TrackMode::Snow})
        for (int level = 1; level <= kLevelCount; ++level) levels.push_back({mode, level});
    return levels;
}

class LevelTrack : public testing::TestWithParam<Level> {
protected:
    // gtest makes a new fixture for each test, so every further TEST_P on this class would
    // generate all the tracks again.
    void SetUp() override { track_ = GenerateTrack(LevelTrackParams(GetParam().mode, GetParam().level)); }
    Track track_;
};

// Steps are measured in x/z only, so a steep climb does not count as a longer step, and the modulo
// includes the closing step from the last sample to the first.
void ExpectClosedEvenCentreLine(const Track& t) {
    const size_t n = t.centreLine.size();
    ASSERT_GT(n, 100u);
    EXPECT_EQ(t.centreLine.front().distance, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const CentreSample& s = t.centreLine[i];
        const float step = glm::distance(Xz(s.position), Xz(t.centreLine[(i + 1) % n].position));
        ASSERT_TRUE(step >= 1.0f && step <= 2.0f) << "sample " << i << " is " << step << " m from the next";
        // The upper limit is raised by gridWiden, since the road may be wider than the normal
        // maximum at the grid.
        ASSERT_TRUE(s.width >= TrackLimits::kMinRoadWidth && s.width <= TrackLimits::kMaxRoadWidth + t.params.gridWiden)
            << "sample " << i << " width " << s.width;
        ASSERT_TRUE(std::isfinite(s.position.y) && std::isfinite(s.banking)) << "sample " << i;
        // Strictly growing distances make a place on the lap unambiguous; sample 0 has no
        // predecessor to compare with.
        if (i > 0) {
            ASSERT_GT(s.distance, t.centreLine[i - 1].distance);
        }
    }
}

void ExpectRoadEdgesDoNotCross(const Track& t) {
    const RoadMesh& road = t.road;
    const int rings = road.rings - 1;  // the last ring repeats the first
    struct Segment {
        glm::dvec2 a, b;
        int edge, index;
    };
    std::vector<Segment> segments;
    // Takes the two outermost columns of the road's top. Both edges go into one list, so an edge
    // is tested against itself and against the opposite edge.
    for (int edge : {RoadMesh::kFirstTopVertex, RoadMesh::kFirstTopVertex + RoadMesh::kTopVertices - 1})
        for (int i = 0; i < rings; ++i)
            segments.push_back({glm::dvec2(Xz(road.positions[road.Vertex(i, edge)])),
                                glm::dvec2(Xz(road.positions[road.Vertex((i + 1) % rings, edge)])), edge, i});
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j) {
            const Segment& g = segments[i];
            const Segment& h = segments[j];
            // Neighbours on one edge share an end point and are left out. The first and last
            // segments are neighbours too: with 1000 rings their indices differ by 999, which is
            // rings - 1.
            if (g.edge == h.edge && (std::abs(g.index - h.index) <= 1 || std::abs(g.index - h.index) == rings - 1)) continue;
            // Cheap rejection first: the segments are under 2 m long.
            if (std::abs(g.a.x - h.a.x) > 4 || std::abs(g.a.y - h.a.y) > 4) continue;
            ASSERT_FALSE(Cross(g.a, g.b, h.a, h.b)) << "edge segments " << g.index << " and " << h.index << " cross";
        }
}

// Array sizes and index ranges are asserted first, because the loops below index positions,
// normals and surfaces without further checks.
void ExpectRoadMeshSound(const Track& t) {
    const RoadMesh& r = t.road;
    ASSERT_EQ(r.positions.size(), static_cast<size_t>(r.rings) * RoadMesh::kRingVertices);
    ASSERT_EQ(r.normals.size(), r.positions.size());
    ASSERT_EQ(r.uvs.size(), r.positions.size());
    ASSERT_EQ(r.surfaces.size(), r.TriangleCount());
    for (std::uint32_t i : r.indices) ASSERT_LT(i, r.positions.size());
    // Compared exactly: the closing ring must be a copy of the first, or the seam would show a
    // gap.
    for (int k = 0; k < RoadMesh::kRingVertices; ++k)
        ASSERT_EQ(r.positions[r.Vertex(r.rings - 1, k)], r.positions[r.Vertex(0, k)]) << "the last ring closes the lap";
    const bool snow = t.params.mode == TrackMode::Snow;
    for (size_t tri = 0; tri < r.TriangleCount(); ++tri) {
        const SurfaceId s = r.surfaces[tri];
        const glm::vec3 a = r.positions[r.indices[tri * 3]], b = r.positions[r.indices[tri * 3 + 1]],
                        c = r.positions[r.indices[tri * 3 + 2]];
        // Verge triangles are exempt from the facing, surface and normal rules, which hold for the
        // drivable top.
        if (s == SurfaceId::Verge) continue;
        // A positive y means the corners run so that the face points up: (0,0,0), (0,0,1), (1,0,0)
        // gives (0,1,0).
        ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << "road triangle " << tri << " faces down";
        const bool snowy = s == SurfaceId::PackedSnow || s == SurfaceId::LooseSnow || s == SurfaceId::Ice;
        // Works both ways: a snow track may have no dirt surface and a dirt track no snowy one.
        ASSERT_EQ(snowy, snow) << "triangle " << tri << " of surface " << static_cast<int>(s);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 normal = r.normals[r.indices[tri * 3 + static_cast<size_t>(k)]];
            ASSERT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            // For a unit normal, y above 0.9 means a lean of less than about 26 degrees.
            ASSERT_GT(normal.y, 0.9f) << "a road normal leans more than the banking and slopes allow";
        }
    }
}

// Tests the corners and the centroid of each road triangle against the highest corner of the
// terrain cell beneath. This is stricter than comparing with the ground at that very point: a road
// point at 2 m needs all four cell corners at 1.75 m or lower.
void ExpectTerrainBelowRoad(const Track& t) {
    const RoadMesh& r = t.road;
    for (size_t tri = 0; tri < r.TriangleCount(); ++tri) {
        if (r.surfaces[tri] == SurfaceId::Verge) continue;
        const glm::vec3 a = r.positions[r.indices[tri * 3]], b = r.positions[r.indices[tri * 3 + 1]],
                        c = r.positions[r.indices[tri * 3 + 2]];
        for (const glm::vec3& p : {a, b, c, (a + b + c) / 3.0f}) {
            // Must come before CellTop, which would quietly use a border cell for a point outside
            // the terrain.
            ASSERT_TRUE(t.terrain.Contains(p.x, p.z));
            ASSERT_LE(CellTop(t.terrain, p.x, p.z), p.y - 0.25f) << "the ground reaches the road at " << p.x << ", " << p.z;
        }
    }
}

// Not part of ExpectEveryRule, because it demands six slots behind the line, and a track may have
// another grid.
void ExpectGridBehindTheLineOnTheRoad(const Track& t) {
    ASSERT_EQ(t.grid.size(), 6u);
    const Gate& line = t.start.line;
    EXPECT_EQ(line.distance, 0.0f);
    EXPECT_EQ(line.position, t.centreLine.front().position);
    for (size_t i = 0; i < t.grid.size(); ++i) {
        const GridSlot& g = t.grid[i];
        // Signed metres along the line's forward direction; negative is behind the line.
        const float ahead = glm::dot(g.position - line.position, line.forward);
        EXPECT_LT(ahead, -3.0f) << "slot " << i << " is not behind the line";
        EXPECT_GT(ahead, -40.0f) << "slot " << i << " is far back";
        // Distances count from the line round the lap, so a slot 20 m behind it on a 3000 m lap
        // has distance 2980, not -20.
        EXPECT_GT(g.distance, t.length - 40) << "slot " << i << " is a whole lap short, not just behind the line";
        EXPECT_LT(g.distance, t.length);
        const Nearest near = NearestOnLine(t, Xz(g.position));
        EXPECT_LT(near.distance, t.centreLine[near.sample].width * 0.5f - 2) << "slot " << i << " is off the road";
        EXPECT_NEAR(g.position.y, t.RoadHeightAt(g.distance, 0), 0.5f) << "slot " << i << " floats or sinks";
        // A dot product above 0.95 allows about 18 degrees between the slot's heading and the
        // line's.
        EXPECT_GT(glm::dot(g.forward, line.forward), 0.95f);
        for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::distance(g.position, t.grid[j].position), 3.0f) << i << " on " << j;
    }
    EXPECT_GT(t.grid[0].distance, t.grid[5].distance) << "the player's slot is the front one";
}

void ExpectCheckpointsInOrderOnTheRoad(const Track& t) {
    ASSERT_GE(t.checkpoints.size(), 4u);
    // Starting at 0 also holds the first checkpoint more than 50 m from the start line.
    float previous = 0;
    for (size_t i = 0; i < t.checkpoints.size(); ++i) {
        const Gate& g = t.checkpoints[i];
        EXPECT_GT(g.distance, previous + 50) << "checkpoint " << i;
        EXPECT_LT(g.distance, t.length - 50) << "checkpoint " << i;
        previous = g.distance;
        const Nearest near = NearestOnLine(t, Xz(g.position));
        EXPECT_LT(near.distance, 0.1f) << "checkpoint " << i << " is off the centre line";
        // The road's width there: between the nearest sample's and its neighbour's where the width changes.
        const float before = t.centreLine[(near.sample + t.centreLine.size() - 1) % t.centreLine.size()].width;
        const float after = t.centreLine[(near.sample + 1) % t.centreLine.size()].width;
        EXPECT_GE(g.width, std::min({before, after, t.centreLine[near.sample].width}) - 0.01f) << "checkpoint " << i;
        EXPECT_LE(g.width, std::max({before, after, t.centreLine[near.sample].width}) + 0.01f) << "checkpoint " << i;
        EXPECT_NEAR(g.position.y, t.RoadHeightAt(g.distance, 0), 0.05f);
    }
    for (size_t i = 0; i < t.waypoints.size(); ++i) {
        // Measured in 3D, unlike the centre line's steps, and including the step from the last
        // waypoint to the first.
        const float step = glm::distance(t.waypoints[i].position, t.waypoints[(i + 1) % t.waypoints.size()].position);
        ASSERT_TRUE(step > 3 && step < 5) << "waypoint " << i << " step " << step;
    }
    EXPECT_EQ(t.waypoints.front().position, t.start.line.position);
}

void ExpectPropsOffTheRoadOnTheGround(const Track& t) {
    ASSERT_FALSE(t.props.empty());
    const bool snow = t.params.mode == TrackMode::Snow;
    for (size_t i = 0; i < t.props.size(); ++i) {
        const Prop& p = t.props[i];
        const Nearest near = NearestOnLine(t, Xz(p.position));
        // The whole scaled footprint must clear the road: with a road 10 m wide, a radius of 0.5
        // and a scale of 2, the prop's centre must be more than 6 m from the centre line.
        ASSERT_GT(near.distance, t.centreLine[near.sample].width * 0.5f + PropRadius(p.kind) * p.scale)
            << "prop " << i << " of kind " << static_cast<int>(p.kind) << " stands on the road";
        ASSERT_NEAR(p.position.y, t.terrain.HeightAt(p.position.x, p.position.z), 1e-3f) << "prop " << i;
        ASSERT_TRUE(t.terrain.Contains(p.position.x, p.position.z));
        if (snow) {
            ASSERT_NE(p.kind, PropKind::Tree) << "snow tracks grow pines";
        } else {
            ASSERT_TRUE(p.kind != PropKind::Pine && p.kind != PropKind::Snowman) << "dirt tracks have no snow props";
        }
    }
}

void ExpectBarriersAndFailZonesBesideTheRoad(const Track& t) {
    for (const Barrier& b : t.barriers)
        for (const glm::vec3& p : b.points) {
            const Nearest near = NearestOnLine(t, Xz(p));
            const float half = t.centreLine[near.sample].width * 0.5f;
            // Barriers keep to a narrow strip outside the edge: beside a 12 m road, between 6.2
            // and 7 m from the centre line.
            ASSERT_GT(near.distance, half + 0.2f) << "a barrier stands on the road";
            ASSERT_LT(near.distance, half + 1.0f) << "a barrier stands away from the road";
        }
    // Fail zones exist exactly when there are drops; one without the other fails.
    EXPECT_EQ(t.failZones.empty(), t.drops.empty());
    if (!t.drops.empty()) {
        EXPECT_TRUE(std::any_of(t.barriers.begin(), t.barriers.end(),
                                [](const Barrier& b) { return b.kind == BarrierKind::GuardRail; }));
    }
    const RoadMesh& r = t.road;
    for (size_t v = 0; v < r.positions.size(); ++v) {
        const int column = static_cast<int>(v % RoadMesh::kRingVertices);
        // Only the top's columns count as places where a rider can be; the ring's other vertices
        // may lie inside a zone.
        if (column < RoadMesh::kFirstTopVertex || column >= RoadMesh::kFirstTopVertex + RoadMesh::kTopVertices) continue;
        for (const FailZone& z : t.failZones)
            for (float above : {0.0f, 1.5f})
                ASSERT_FALSE(z.Contains(r.positions[v] + glm::vec3(0, above, 0))) << "a rider on the road is in a fail zone";
    }
    for (const FailZone& z : t.failZones) {
        const Nearest near = NearestOnLine(t, Xz(z.centre));
        // The box's top stays under the road, and below its bottom must lie no gap above the
        // ground at its centre, so a falling rider cannot pass beneath it.
        EXPECT_LT(z.centre.y + z.halfExtents.y, t.centreLine[near.sample].position.y) << "a fail zone reaches above the road";
        EXPECT_LT(z.centre.y - z.halfExtents.y, t.terrain.HeightAt(z.centre.x, z.centre.z)) << "a fail zone floats over the pit";
    }
}

}  // namespace

void ExpectEveryRule(const Track& t) {
    const struct {
        const char* rule;
        void (*check)(const Track&);
    } rules[] = {
        {"the centre line is closed and evenly sampled", ExpectClosedEvenCentreLine},
        {"road edges never cross", ExpectRoadEdgesDoNotCross},
        {"the road mesh is sound", ExpectRoadMeshSound},
        {"the terrain stays below the road", ExpectTerrainBelowRoad},
        {"checkpoints are in order on the road", ExpectCheckpointsInOrderOnTheRoad},
        {"props stand off the road on the ground", ExpectPropsOffTheRoadOnTheGround},
        {"barriers and fail zones lie beside the road", ExpectBarriersAndFailZonesBesideTheRoad},
    };
    // A failed ASSERT returns only from its own check, so the remaining rules still run, and the
    // trace names the rule that failed.
    for (const auto& r : rules) {
        SCOPED_TRACE(r.rule);
        r.check(t);
    }
}

namespace {

// One track per level, every rule held against it (generating the track is the test's cost).
TEST_P(LevelTrack, HoldsEveryRule) {
    ExpectEveryRule(track_);
    // Placed after ExpectEveryRule so that this trace marks the grid check's failures alone.
    SCOPED_TRACE("the grid is behind the line on the road");
    ExpectGridBehindTheLineOnTheRoad(track_);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTrack, testing::ValuesIn(AllLevels()), Name);

TEST(TrackGenerator, SameSeedSameTrackOtherSeedOtherTrack) {
    const TrackParams& params = LevelTrackParams(TrackMode::Dirt, 1);
    const Track a = GenerateTrack(params), b = GenerateTrack(params);
    EXPECT_EQ(Checksum(a), Checksum(b));
    EXPECT_EQ(a.road.positions, b.road.positions);
    EXPECT_EQ(a.terrain.heights, b.terrain.heights);
    // This level's first layout is rejected: the seeds it then tries are the same each time too.
    EXPECT_GT(a.attempts, 1);
    EXPECT_EQ(a.layoutSeed, b.layoutSeed);

    TrackParams other = params;
    other.seed += 1;
    EXPECT_NE(Checksum(GenerateTrack(other)), Checksum(a));
    // Back to the original seed, so that the mode is the only difference.
    other = params;
    other.mode = TrackMode::Snow;
    EXPECT_NE(Checksum(GenerateTrack(other)), Checksum(a));
}

TEST(TrackGenerator, HillsJumpsDropsAndIceFollowTheParameters) {
    TrackParams p = LevelTrackParams(TrackMode::Snow, 12);
    const Track hard = GenerateTrack(p);
    ASSERT_EQ(hard.jumps.size(), static_cast<size_t>(p.jumps));
    for (const Jump& j : hard.jumps) {
        // The rise includes any slope of the road itself along the ramp, so it only has to come
        // near the jump's height.
        const float rise = hard.SampleAt(j.lip).position.y - hard.SampleAt(j.rampStart).position.y;
        EXPECT_NEAR(rise, j.height, 1.5f) << "a ramp of the jump at " << j.lip;
        EXPECT_LT(j.rampStart, j.lip);
        EXPECT_LT(j.lip, j.landingEnd);
    }
    EXPECT_FALSE(hard.drops.empty());
    EXPECT_TRUE(std::any_of(hard.road.surfaces.begin(), hard.road.surfaces.end(), [](SurfaceId s) { return s == SurfaceId::Ice; }));

    // Same level and seed with its features set to zero, so whatever remains does not come from
    // these parameters.
    p.jumps = p.drops = p.icePatches = 0;
    p.hillHeight = 0;
    const Track flat = GenerateTrack(p);
    EXPECT_TRUE(flat.jumps.empty());
    EXPECT_TRUE(flat.drops.empty());
    EXPECT_TRUE(flat.failZones.empty());
    EXPECT_TRUE(std::none_of(flat.road.surfaces.begin(), flat.road.surfaces.end(), [](SurfaceId s) { return s == SurfaceId::Ice; }));
    // Exactly 0, not nearly: neither hills nor jumps may leave a trace in the heights.
    for (const CentreSample& s : flat.centreLine) ASSERT_EQ(s.position.y, 0.0f);
}

}  // namespace
}  // namespace pm::tracks
