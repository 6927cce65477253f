/*
 * Tests how a closed road is laid out, either drawn from a seed or led through given course
 * points. Hand-made rings first try the edge-crossing check, then a hundred seeds go through
 * TryLayout and each accepted road is measured against its rules. For seeds the crossing is judged
 * by a separate brute-force check, so the builder is not tested with its own code. The last tests
 * lay an ellipse through eight points, then spoil it. A seeded layout that fails comes back empty,
 * while a course that breaks a rule throws.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/tracks/TrackBuild.h"

namespace pm::tracks::build {
namespace {

// Starts at the top, (0, radius), and goes round clockwise without repeating the first point. With
// a squeeze of 1.2 the factor on y turns negative where sin² exceeds 0.83, so the ring crosses
// itself near its sides.
std::vector<Vec2> Ring(double radius, Vec2 centre, int n, double squeeze = 0) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        // A squeeze pulls the ring's middle in toward a figure of eight.
        p.push_back(centre + Vec2(radius * std::sin(a), radius * std::cos(a) * (1 - squeeze * std::pow(std::sin(a), 2))));
    }
    return p;
}

TEST(TrackLayout, EdgesCrossFindsCrossingsOfEitherEdge) {
    EXPECT_FALSE(EdgesCross(Ring(30, {0, 0}, 120), Ring(42, {0, 0}, 120)));
    // The inner edge of a bend tighter than half the road folds over itself.
    EXPECT_TRUE(EdgesCross(Ring(30, {0, 0}, 120, 1.2), Ring(42, {0, 0}, 120)));
    // Two parts of the road overlapping: one edge crosses the other.
    EXPECT_TRUE(EdgesCross(Ring(30, {0, 0}, 120), Ring(30, {20, 0}, 120)));
}

// The brute-force check of the tests, on a layout's own edges.
bool LayoutEdgesCross(const Layout& l) {
    std::vector<Vec2> left, right;
    for (size_t i = 0; i < l.Size(); ++i) {
        // A banked road looks narrower from above, so half the width is multiplied by the cosine
        // of the banking.
        const Vec2 r = l.Right(i) * (l.width[i] * 0.5 * std::cos(l.banking[i]));
        left.push_back(l.points[i] - r);
        right.push_back(l.points[i] + r);
    }
    // The left edge takes indices 0 to n - 1 and the right edge n to 2n - 1, so one pair of loops
    // compares segments within an edge and between the two.
    std::vector<Vec2> all = left;
    all.insert(all.end(), right.begin(), right.end());
    const size_t n = l.Size();
    const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    for (size_t i = 0; i < 2 * n; ++i)
        for (size_t j = i + 2; j < 2 * n; ++j) {
            // Starting at i + 2 passes over the following segment, which shares an end point. This
            // does the same where a loop closes: with n = 100, segments 0 and 99 of one edge are
            // neighbours.
            if (i / n == j / n && (j + 1) % n == i % n) continue;
            // The end point wraps round within its own edge: with n = 100, index 199 is followed
            // by 100 and not by 0.
            const Vec2 a = all[i], b = all[i / n * n + (i + 1) % n], c = all[j], d = all[j / n * n + (j + 1) % n];
            // Saves time on distant pairs. It holds only while two segments together are shorter
            // than 6, since crossing segments cannot start further apart than their summed
            // lengths.
            if (glm::distance(a, c) > 6) continue;
            const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
            // They cross when the ends of each lie on opposite sides of the other. A mere touch
            // gives a zero product and does not count.
            if (d1 * d2 < 0 && d3 * d4 < 0) return true;
        }
    return false;
}

TEST(TrackLayout, RejectedLayoutsAdvanceTheSeedAndAcceptedOnesHoldTheRules) {
    TrackParams p;
    p.length = 900;
    p.displacement = 0.5;
    p.minPoints = 18;
    p.maxPoints = 20;
    p.minCornerAngle = 40;
    p.minRadius = 12;
    p.roadWidth = 14;
    int accepted = 0, rejected = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        const std::optional<Layout> l = TryLayout(p, seed);
        if (!l) {
            ++rejected;
            continue;
        }
        ++accepted;
        EXPECT_FALSE(LayoutEdgesCross(*l)) << "seed " << seed;
        double tightest = 0;
        // Curvature is one over the radius and its sign depends on the side of the bend, so the
        // largest absolute value belongs to the tightest bend: 0.05 means 20 m.
        for (double k : l->curvature) tightest = std::max(tightest, std::abs(k));
        EXPECT_GE(1 / tightest, p.minRadius) << "seed " << seed;
        EXPECT_LE(1 / tightest, p.minRadius * Shape::kRadiusBand) << "seed " << seed;
        EXPECT_NEAR(l->length, p.length, p.length * 0.02) << "seed " << seed;
    }
    // Both outcomes must occur among the seeds, or the checks above could pass without having
    // tested a layout.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(rejected, 0);
}

// An ellipse 400 m by 240 m, eight points round it clockwise seen from above, two of them with a heading:
// the first on the ellipse's own direction there, the fifth turned 10° off it.
TrackParams EllipseCourse() {
    TrackParams p;
    p.minRadius = 12;
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * 3.14159265358979 * i / 8;
        CoursePoint c{200 * std::sin(a), 120 * std::cos(a), std::nullopt};
        // The direction of travel is the derivative of the point above, turned into degrees from
        // +z toward +x. At the first point it is (200, 0), a heading of 90°; at the fifth it is
        // about -90°, which becomes -80°.
        const double along = glm::degrees(std::atan2(200 * std::cos(a), -120 * std::sin(a)));
        if (i == 0) c.headingDegrees = along;
        if (i == 4) c.headingDegrees = along + 10;
        p.course.push_back(c);
    }
    return p;
}

double Heading(Vec2 forward) { return glm::degrees(std::atan2(forward.x, forward.y)); }

TEST(TrackLayout, ACourseIsLaidWhereItStandsThroughItsPointsAlongTheirHeadings) {
    const TrackParams p = EllipseCourse();
    const std::optional<Layout> l = TryLayout(p, p.seed);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->points.front(), Vec2(p.course[0].x, p.course[0].z)) << "the start line on the first point";
    // Half axes of 200 and 120 give a perimeter of roughly 1021 m, inside this band.
    EXPECT_NEAR(l->length, 1016, 25) << "the ellipse's own length, not scaled to params.length";
    for (size_t k = 0; k < p.course.size(); ++k) {
        const Vec2 c(p.course[k].x, p.course[k].z);
        size_t nearest = 0;
        for (size_t i = 0; i < l->Size(); ++i)
            if (glm::distance(l->points[i], c) < glm::distance(l->points[nearest], c)) nearest = i;
        // The road is sampled at a fixed spacing, so a point lying on it is at most half a step
        // from the nearest sample, with 5 cm to spare.
        EXPECT_LT(glm::distance(l->points[nearest], c), l->spacing * 0.5 + 0.05) << "course point " << k;
        if (p.course[k].headingDegrees) {
            // The remainder brings the difference into ±180°, so that headings of 179° and -179°
            // count as 2° apart and not 358°.
            const double off = std::remainder(Heading(l->Forward(nearest)) - *p.course[k].headingDegrees, 360.0);
            EXPECT_LT(std::abs(off), 1.0) << "course point " << k;
        }
    }
    // In riding order: from the first point the road runs on to the second, not back to the last.
    EXPECT_LT(glm::distance(l->points[l->Size() / 8], Vec2(p.course[1].x, p.course[1].z)), 40);
}

TEST(TrackLayout, ACourseBreakingALayoutRuleIsAnErrorNamingTheRule) {
    // The ellipse's tightest radius is 120² / 200 = 72 m, so asking for at least 150 m must be
    // refused.
    const struct {
        const char* what;
        void (*spoil)(TrackParams&);
        const char* message;
    } cases[] = {
        {"a bend too tight", [](TrackParams& p) { p.minRadius = 150; }, "under minRadius 150 m"},
        {"a figure of eight",
         [](TrackParams& p) {
             p.course.clear();
             for (int i = 0; i < 12; ++i) {
                 const double a = 2 * 3.14159265358979 * i / 12;
                 // Points 0 and 6 both fall on the origin, so the road has to cross itself there.
                 p.course.push_back({300 * std::sin(a), 150 * std::sin(2 * a), std::nullopt});
             }
         },
         "the edges of its road cross"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackParams p = EllipseCourse();
        p.seed = 9;
        c.spoil(p);
        try {
            TryLayout(p, p.seed);
            // Returning at all fails the case, even with an empty result, because a broken course
            // must throw.
            ADD_FAILURE() << "laid";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("seed 9"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pm::tracks::build
