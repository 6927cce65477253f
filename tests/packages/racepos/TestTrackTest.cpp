// The shared test track holds the shape its users rely on.
#include "tests/support/TestTrack.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace pm::testing {
namespace {

const TestTrack& Track() { return GetTestTrack(); }

TEST(TestTrack, TheCentreLineIsAClosedLoopOfShortSteps) {
    const TestTrack& t = Track();
    const size_t n = t.centreLine.size();
    ASSERT_EQ(t.distances.size(), n);
    // Distance 0 is the start line, at the world's origin; the positions expected in the other
    // tests count from there.
    EXPECT_EQ(t.centreLine[0], glm::vec3(0.0f));
    // Two straights and two half circles; the hill adds a little.
    const float flat = 300 + 2 * std::numbers::pi_v<float> * TestTrack::kBendRadius;
    // The bends are made of straight steps, which are slightly shorter than the arcs they follow,
    // so the length may fall a little below the exact figure.
    EXPECT_GT(t.length, flat - 0.1f);
    EXPECT_LT(t.length, flat + 1.0f);
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, so the closing step is held to the
        // same limits as the others.
        const float step = glm::length(t.centreLine[(i + 1) % n] - t.centreLine[i]);
        // The last point has no successor in the list; its step ends at the full lap length.
        const float next = i + 1 < n ? t.distances[i + 1] : t.length;
        ASSERT_LE(step, TestTrack::kSampleSpacing + 0.01f) << "point " << i;
        // Also rules out doubled points, which would leave a step without a direction.
        ASSERT_GT(step, 0.5f) << "point " << i;
        ASSERT_NEAR(next - t.distances[i], step, 1e-3) << "point " << i;
    }
}

TEST(TestTrack, CheckpointsSitAtTheBendsApexesAndTheGridBehindTheLine) {
    const TestTrack& t = Track();
    ASSERT_EQ(t.checkpoints.size(), 2u);
    // The main straight runs toward +Z at x = 0, so the first bend is at its far end, ridden
    // toward +X, and the second is behind the line, ridden toward -X.
    EXPECT_NEAR(glm::length(t.checkpoints[0].position - glm::vec3(40, 0, 160)), 0, 1e-3);
    // On unit vectors a difference of 0.03 is a turn of about 1.7 degrees.
    EXPECT_NEAR(glm::length(t.checkpoints[0].forward - glm::vec3(1, 0, 0)), 0, 0.03);
    EXPECT_NEAR(glm::length(t.checkpoints[1].position - glm::vec3(40, 0, -70)), 0, 1e-3);
    EXPECT_NEAR(glm::length(t.checkpoints[1].forward - glm::vec3(-1, 0, 0)), 0, 0.03);
    EXPECT_LT(t.checkpoints[0].distance, t.checkpoints[1].distance);
    EXPECT_LT(t.checkpoints[1].distance, t.length);

    ASSERT_EQ(t.grid.size(), 6u);
    for (size_t slot = 0; slot < t.grid.size(); ++slot) {
        SCOPED_TRACE(slot);
        const TrackMark& g = t.grid[slot];
        EXPECT_LT(g.position.z, 0) << "behind the line";
        EXPECT_LE(std::abs(g.position.x), t.roadWidth / 2) << "on the road";
        // A slot may stand to one side, but its distance is measured along the centre line: the
        // mark there has the slot's z and x = 0.
        EXPECT_NEAR(glm::length(t.MarkAt(g.distance).position - glm::vec3(0, 0, g.position.z)), 0, 1e-3);
        if (slot > 0) {
            EXPECT_LT(g.distance, t.grid[slot - 1].distance) << "each slot further back";
        }
    }
}

TEST(TestTrack, TheHillEndsInACrestThatThrowsABikeUp) {
    const TestTrack& t = Track();
    const TrackMark& lip = t.jumpLip;
    EXPECT_NEAR(glm::length(lip.position - glm::vec3(80, 4.125f, 65)), 0, 1e-3);
    const auto height = [&](float d) { return t.MarkAt(d).position.y; };
    // Four metres before the lip the road is about 0.6 m lower. A steady 15 % over the whole 40 m
    // would reach 6 m, not 4.125 m, so the climb must start more gently. At the lip the slope
    // flips from +15 % to -15 %, a kink of about 17 degrees.
    EXPECT_NEAR((height(lip.distance) - height(lip.distance - 4)) / 4, 0.15, 0.01) << "climbing at 15 % to the lip";
    EXPECT_NEAR((height(lip.distance + 4) - height(lip.distance)) / 4, -0.15, 0.01) << "falling away after it";
    // The hill is flat again 40 m either side of the lip, so it takes up 80 m of road.
    EXPECT_NEAR(height(lip.distance - 40), 0, 1e-4);
    EXPECT_NEAR(height(lip.distance + 40), 0, 1e-4);
}

TEST(TestTrack, TheRoadMeshIsOneClosedStripWithSmoothNormalsFacingUp) {
    const TestTrack& t = Track();
    const int columns = 6;
    const RoadMesh mesh = t.BuildRoadMesh(columns);
    const size_t n = t.centreLine.size(), ring = columns + 1;
    // Six columns need seven vertices across. There is one ring for each centre line point and no
    // repeated ring at the seam, so the last ring must be joined to the first by its indices.
    ASSERT_EQ(mesh.positions.size(), n * ring);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.TriangleCount(), n * columns * 2);

    // Counts the triangles that touch each vertex, to prove further down that the strip has no gap
    // or seam.
    std::vector<int> uses(mesh.positions.size(), 0);
    for (size_t k = 0; k < mesh.indices.size(); k += 3) {
        const std::uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        // The cross product points up only if the corners are wound the right way round. A 15 %
        // slope leans 8.5 degrees and still gives y = 0.989, above the 0.95 limit.
        const glm::vec3 face =
            glm::normalize(glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]));
        ASSERT_GT(face.y, 0.95f) << "triangle " << k / 3 << " faces up";
        for (std::uint32_t v : {a, b, c}) {
            ++uses[v];
            // 0.97 allows about 14 degrees between a face and its smoothed vertex normals, enough
            // for the kink at the crest, where each side leans 8.5 degrees from the upright
            // normal.
            ASSERT_GT(glm::dot(face, mesh.normals[v]), 0.97f) << "vertex " << v << " of triangle " << k / 3;
        }
    }
    // Closed all the way round: inner vertices are shared by six triangles, edge vertices by three.
    for (size_t v = 0; v < uses.size(); ++v) {
        const size_t column = v % ring;
        ASSERT_EQ(uses[v], column == 0 || column == ring - 1 ? 3 : 6) << "vertex " << v;
        ASSERT_NEAR(glm::length(mesh.normals[v]), 1, 1e-5);
    }
    // The road spans its width at every point.
    for (size_t i = 0; i < n; ++i)
        ASSERT_NEAR(glm::length(mesh.positions[i * ring + columns] - mesh.positions[i * ring]), t.roadWidth, 1e-3);
    // Smooth over the crest: the lip's normals stand between the climb's and the descent's.
    const size_t lipRing = static_cast<size_t>(std::find(t.distances.begin(), t.distances.end(), t.jumpLip.distance) -
                                               t.distances.begin());
    // The search compares floats exactly, so it succeeds only if the lip is itself a point of the
    // centre line; otherwise it yields n and the test stops here, before indexing.
    ASSERT_LT(lipRing, n);
    // Column 3 of 0 to 6 is the middle of the road, and three rings back is on the steep part of
    // the climb.
    const glm::vec3 climb = mesh.normals[(lipRing - 3) * ring + 3], lip = mesh.normals[lipRing * ring + 3];
    EXPECT_GT(std::acos(climb.y), glm::radians(8.0f)) << "the climb's normal leans";
    EXPECT_LT(std::acos(lip.y), glm::radians(1.0f)) << "the crest's normal stands straight up";
}

TEST(TestTrack, TheFailZoneLiesBelowTheDropOffTheSecondBend) {
    const TestTrack& t = Track();
    const Box& zone = t.failZone;
    const RoadMesh mesh = t.BuildRoadMesh();
    for (const glm::vec3& p : mesh.positions) {
        // Only x and z are compared, so no road may pass over the zone at any height.
        const bool under = p.x >= zone.min.x && p.x <= zone.max.x && p.z >= zone.min.z && p.z <= zone.max.z;
        ASSERT_FALSE(under) << "road above the fail zone at (" << p.x << ", " << p.y << ", " << p.z << ")";
    }
    EXPECT_LT(zone.max.y, 0) << "below the road's level";
    // Beyond the bend's outer edge at its apex.
    const float outerEdge = t.checkpoints[1].position.z - t.roadWidth / 2;
    EXPECT_LT(zone.max.z, outerEdge);
    // Together with the check before it, this places the zone's near side less than 6 m beyond the
    // road's edge.
    EXPECT_GT(zone.max.z, outerEdge - 6);
    // A bike that runs wide at the apex falls into it.
    EXPECT_TRUE(zone.Contains(glm::vec3(40, -5, outerEdge - 8)));
    // Leaving the road is not enough: at the same spot, half a metre above road level, the bike is
    // still outside the zone.
    EXPECT_FALSE(zone.Contains(glm::vec3(40, 0.5f, outerEdge - 8)));
}

}  // namespace
}  // namespace pm::testing
