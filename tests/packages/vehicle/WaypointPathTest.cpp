#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "packages/vehicle/WaypointPath.h"
#include "tests/support/TestTrack.h"

namespace pm::vehicle {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A circle of `radius` around the origin in `count` points, clockwise seen from above (turning right)
// or counter-clockwise.
std::vector<glm::vec3> Circle(float radius, int count, bool clockwise) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count) * (clockwise ? 1.0f : -1.0f);
        points.emplace_back(-radius * std::cos(a), 0, radius * std::sin(a));
    }
    return points;
}

TEST(WaypointPath, CurvatureOfACircleIsOneOverItsRadiusWhateverTheSpacing) {
    struct Case {
        float radius;
        int count;
        bool clockwise;
    };
    for (const Case c : {Case{40, 126, true}, Case{40, 126, false}, Case{40, 16, true}, Case{15, 8, false},
                         Case{200, 600, true}}) {
        const WaypointPath path("circle", Circle(c.radius, c.count, c.clockwise), 10.0f);
        // A polygon's curvature is its turn per side over the side's length.
        const float side = 2 * c.radius * std::sin(kPi / static_cast<float>(c.count));
        const float expected = (2 * kPi / static_cast<float>(c.count)) / side * (c.clockwise ? 1.0f : -1.0f);
        for (size_t i = 0; i < path.WaypointCount(); ++i)
            ASSERT_NEAR(path.Curvature(i), expected, std::abs(expected) * 0.01f)
                << "radius " << c.radius << ", " << c.count << " points, waypoint " << i;
    }
}

TEST(WaypointPath, TestTrackIsStraightOnItsStraightsAndBendsRightAtFortyMetres) {
    const testing::TestTrack& track = testing::GetTestTrack();
    const WaypointPath path("test track", track.centreLine, track.roadWidth);
    const float bend = 1 / testing::TestTrack::kBendRadius;
    int straight = 0, bent = 0;
    for (size_t i = 0; i < path.WaypointCount(); ++i) {
        const glm::vec3 p = track.centreLine[i];
        // Clear of the ends of the straights by more than the curvature window.
        const bool onStraight = (p.x == 0 || p.x == 80) && p.z > -24 && p.z < 114;
        const bool inBend = p.z > 126 || p.z < -36;
        if (onStraight) {
            EXPECT_NEAR(path.Curvature(i), 0, 1e-4f) << "waypoint " << i;
            ++straight;
        } else if (inBend) {
            EXPECT_NEAR(path.Curvature(i), bend, bend * 0.01f) << "waypoint " << i;
            ++bent;
        }
    }
    EXPECT_GT(straight, 100);
    EXPECT_GT(bent, 100);
}

TEST(WaypointPath, WidthsArePerWaypointAndChangeLinearlyBetween) {
    const WaypointPath path("square", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, {8, 12, 12, 4});
    EXPECT_FLOAT_EQ(path.WidthAt(0), 8);
    EXPECT_FLOAT_EQ(path.WidthAt(5), 10);
    EXPECT_FLOAT_EQ(path.WidthAt(15), 12);
    EXPECT_FLOAT_EQ(path.WidthAt(35), 6);  // on the way back to the first waypoint
    EXPECT_FLOAT_EQ(path.WidthAt(45), 10);  // next lap
    // Right of the first segment (riding +Z) is +X.
    EXPECT_EQ(path.PointAt(5, 2), glm::vec3(2, 0, 5));
    EXPECT_EQ(path.PointAt(15, -1), glm::vec3(5, 0, 11));
}

TEST(WaypointPath, BadWidthsAreRefusedNamingThePathAndTheWaypoint) {
    const std::vector<glm::vec3> square{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    struct Case {
        std::vector<float> widths;
        std::string message;
    };
    const std::vector<Case> cases{
        {{8, 8, 8}, "waypoint path \"square\": 3 road widths for 4 waypoints; give one each"},
        {{8, 8, 0, 8}, "waypoint path \"square\": road width 0 at waypoint 2 is not a positive number of metres"},
        {{8, -1, 8, 8}, "waypoint path \"square\": road width -1 at waypoint 1 is not a positive number of metres"},
        {{8, 8, 8, NAN}, "waypoint path \"square\": road width nan at waypoint 3 is not a positive number of metres"},
        {{INFINITY, 8, 8, 8}, "waypoint path \"square\": road width inf at waypoint 0 is not a positive number of metres"},
    };
    for (const Case& c : cases) {
        try {
            WaypointPath path("square", square, c.widths);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The line's own checks come from the track path.
    EXPECT_THROW(WaypointPath("two", {{0, 0, 0}, {0, 0, 1}}, 8.0f), std::invalid_argument);
}

TEST(WaypointPath, SpeedProfileBrakesInTimeForEveryBendAroundTheLap) {
    const testing::TestTrack& track = testing::GetTestTrack();
    const WaypointPath path("test track", track.centreLine, track.roadWidth);
    constexpr float kLateral = 8.0f, kDecel = 6.0f;
    const std::vector<float> speeds = path.SpeedProfile(kLateral, kDecel);
    ASSERT_EQ(speeds.size(), path.WaypointCount());
    const float corner = std::sqrt(kLateral * testing::TestTrack::kBendRadius);
    float fastest = 0;
    for (size_t i = 0; i < speeds.size(); ++i) {
        const size_t next = (i + 1) % speeds.size();
        const float segment = path.Line().DistanceAt(i + 1) - path.Line().DistanceAt(i);
        ASSERT_TRUE(std::isfinite(speeds[i])) << "waypoint " << i;
        // Never faster than the bend allows, nor than it can brake from for the next waypoint.
        if (path.Curvature(i) != 0) {
            EXPECT_LE(speeds[i], std::sqrt(kLateral / std::abs(path.Curvature(i))) * 1.0001f);
        }
        EXPECT_LE(speeds[i] * speeds[i], speeds[next] * speeds[next] + 2 * kDecel * segment + 1e-2f) << "waypoint " << i;
        fastest = std::max(fastest, speeds[i]);
        const glm::vec3 p = track.centreLine[i];
        if (p.z > 126 || p.z < -36) {
            EXPECT_NEAR(speeds[i], corner, corner * 0.01f) << "waypoint " << i;
        }
    }
    // Mid-straight, 75 m from the bend, which reaches its full curvature a window's length into it.
    size_t middle = 0;
    for (size_t i = 0; i < speeds.size(); ++i)
        if (track.centreLine[i].x == 0 && std::abs(track.centreLine[i].z - 45) < std::abs(track.centreLine[middle].z - 45))
            middle = i;
    EXPECT_NEAR(speeds[middle], std::sqrt(corner * corner + 2 * kDecel * (75 + WaypointPath::kCurvatureWindow)), 0.5f);
    // The test track bends right: the right of the road is the inside of both bends.
    for (const float lateral : {4.0f, -4.0f}) {
        const std::vector<float> line = path.SpeedProfile(kLateral, kDecel, lateral);
        const float bend = std::sqrt(kLateral * (testing::TestTrack::kBendRadius - lateral));
        for (size_t i = 0; i < line.size(); ++i) {
            const glm::vec3 p = track.centreLine[i];
            if (p.z > 126 || p.z < -36) {
                EXPECT_NEAR(line[i], bend, bend * 0.01f) << "waypoint " << i << " at " << lateral << " m";
            }
        }
    }
    // Leaving a bend, the most: nothing but the next bend, a straight's length away, limits it.
    EXPECT_NEAR(fastest, std::sqrt(corner * corner + 2 * kDecel * 150), 1.0f);
}

}  // namespace
}  // namespace pm::vehicle
