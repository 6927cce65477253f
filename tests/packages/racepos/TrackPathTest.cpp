/*
 * Checks the geometry that race tracking stands on, and the ranking built upon it. A path turns a
 * distance into a point and a rider's position back into a distance, either by searching every
 * segment or by walking on from the segment found last. The walking tests feed each result's
 * segment into the next call, as a caller must, and use the full search as the reference. The
 * remaining tests hold the constructors to exact error messages and the standings to their order
 * of precedence.
 */
#include "packages/racepos/TrackPath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "engine/object/Engine.h"
#include "packages/racepos/RaceTrack.h"
#include "packages/racepos/Standings.h"
#include "tests/support/TestTrack.h"

namespace pm::racepos {
namespace {

const float kNan = std::numeric_limits<float>::quiet_NaN();

TEST(TrackPath, MeasuresAndWrapsDistancesAroundTheLoop) {
    // Four corners of a square with 10 m sides. The side from the last point back to the first is
    // implied, which makes the length 40 and not 30.
    const TrackPath square("square", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    EXPECT_FLOAT_EQ(square.Length(), 40);
    EXPECT_FLOAT_EQ(square.DistanceAt(2), 20);
    struct Case {
        float distance;
        glm::vec3 point;
        size_t segment;
    };
    // A corner belongs to the segment it starts, so 10 m is on segment 1. Distances wrap both
    // ways: -5 becomes 35, on the closing side, and 3 * 40 + 25 becomes 25. Adding 40 to -1e-7
    // rounds to 40 itself in a float, which must come out as 0.
    const Case cases[] = {
        {0, {0, 0, 0}, 0},       {5, {0, 0, 5}, 0},      {10, {0, 0, 10}, 1}, {35, {5, 0, 0}, 3},
        {45, {0, 0, 5}, 0},      {-5, {5, 0, 0}, 3},     {-40, {0, 0, 0}, 0}, {-1e-7f, {0, 0, 0}, 0},
        {40 * 3 + 25, {10, 0, 5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const glm::vec3 p = square.PointAt(c.distance);
        EXPECT_NEAR(glm::length(p - c.point), 0, 1e-4);
        EXPECT_EQ(square.SegmentAt(c.distance), c.segment);
        EXPECT_GE(square.Wrap(c.distance), 0);
        // The range is half open: the lap's end is the same place as its start and is given as 0.
        EXPECT_LT(square.Wrap(c.distance), 40);
    }
}

// Segments of very unequal lengths (a long straight, then many short ones): every distance, segment
// starts and the floats just before them included, lies on the segment a search over all finds.
TEST(TrackPath, FindsTheSegmentOfEveryDistanceOnALineOfUnequalSegments) {
    std::vector<glm::vec3> points{{0, 0, 0}, {0, 0, 300}};
    // Steps grow from 0.38 m to 1.16 m, right after one of 300 m. A segment guessed from the
    // average length would be far off here.
    for (int i = 1; i <= 40; ++i) points.push_back({0.37f * static_cast<float>(i) + 0.01f * static_cast<float>(i * i), 0, 300});
    points.push_back({30, 0, 150});
    const TrackPath line("uneven", points);
    // The plain reference search: the last segment that starts at or before d. It needs d already
    // wrapped to one lap.
    auto searched = [&](float d) {
        size_t found = 0;
        for (size_t i = 0; i < line.Points().size(); ++i)
            if (line.DistanceAt(i) <= d) found = i;
        return found;
    };
    std::vector<float> distances;
    for (size_t i = 0; i < line.Points().size(); ++i) {
        distances.push_back(line.DistanceAt(i));
        // The largest float below a segment's start still belongs to the segment before it, so a
        // rounding slip in the lookup shows here.
        if (i > 0) distances.push_back(std::nextafter(line.DistanceAt(i), 0.0f));
    }
    for (int k = 0; k < 997; ++k) distances.push_back(line.Length() * static_cast<float>(k) / 997.0f);
    distances.push_back(std::nextafter(line.Length(), 0.0f));
    for (float d : distances) {
        SCOPED_TRACE(d);
        const size_t segment = searched(d);
        EXPECT_EQ(line.SegmentAt(d), segment);
        // Adding two laps rounds the float and can push it over a segment's start. The expected
        // segment is therefore searched from the wrapped sum, not taken from d.
        EXPECT_EQ(line.SegmentAt(d + 2 * line.Length()), searched(line.Wrap(d + 2 * line.Length())));
        EXPECT_NEAR(glm::length(line.PointAt(d) - (line.Points()[segment] + line.SegmentDirection(segment) * (d - line.DistanceAt(segment)))), 0, 1e-3f);
    }
    // Wrapping is exact: what fmod gives, for distances laps before and after.
    for (int k = -3000; k <= 3000; ++k) {
        // Covers about three laps either side of the line, 997 samples to the lap.
        const float d = line.Length() * static_cast<float>(k) / 997.0f;
        float expected = std::fmod(d, line.Length());
        // fmod keeps the sign of its first argument, so a negative rest is moved up by one lap. A
        // tiny one can round to the full length in doing so, which the next line turns into 0.
        if (expected < 0) expected += line.Length();
        if (expected >= line.Length()) expected = 0;
        EXPECT_EQ(line.Wrap(d), expected) << d;
    }
}

// Walking from the last segment finds what a search over every segment finds, for a rider riding the
// whole test track either way round, across the road's width, even at 100 m between looks.
TEST(TrackPath, WalkingFromTheLastSegmentFollowsARiderRoundTheTestTrack) {
    const auto& layout = pm::testing::GetTestTrack();
    const TrackPath path("test track", layout.centreLine);
    for (const float step : {0.5f, 5.0f, 100.0f, -0.5f, -100.0f})
        for (const float lateral : {-6.0f, 0.0f, 4.5f}) {
            SCOPED_TRACE(::testing::Message() << "every " << step << " m, " << lateral << " m across");
            // The ride begins at distance 0, so segment 0 is a true starting point for the first
            // walk.
            size_t segment = 0;
            for (float ridden = 0; ridden < 2 * path.Length(); ridden += std::abs(step)) {
                const float d = step > 0 ? ridden : -ridden;
                const pm::testing::TrackMark mark = layout.MarkAt(d);
                // For a forward of +Z this is +X. Leaving out the height keeps it level, and
                // normalizing makes up for the part of forward that climbs on the hill.
                const glm::vec3 across = glm::normalize(glm::vec3(mark.forward.z, 0, -mark.forward.x));
                // Raised 0.7 m above the road, so the projection also has to cope with a rider who
                // is not at the line's height.
                const glm::vec3 rider = mark.position + across * lateral + glm::vec3(0, 0.7f, 0);
                const TrackPath::Projection walked = path.ProjectFrom(rider, segment);
                const TrackPath::Projection nearest = path.ProjectNearest(rider);
                // (At a corner of the line two segments share the nearest point.)
                const float apart = std::abs(walked.distance - nearest.distance);
                // Just before and just after the line the two distances differ by almost a whole
                // lap though the places touch, so the shorter way round is compared.
                ASSERT_LT(std::min(apart, path.Length() - apart), 1e-3) << "at " << d << " m";
                ASSERT_NEAR(walked.offset, nearest.offset, 1e-4) << "at " << d << " m";
                // Carries the place over to the next look; without this every walk would start
                // from segment 0.
                segment = walked.segment;
            }
        }
}

// A hairpin's two legs run 8 m apart, sampled every 2 m as a track is. A rider on the first leg who
// drifts 5 m toward the second stays on the first, though the second is nearer.
TEST(TrackPath, WalkingStaysOnTheLegOfAHairpinTheRiderIsOn) {
    std::vector<glm::vec3> points;
    for (int z = 0; z < 60; z += 2) points.emplace_back(0, 0, z);
    // Twelve points of a half circle around (4, 60), from (0, 60) on. The angle stops short of the
    // full half turn because the next loop adds (8, 60) itself, and a doubled point is an error.
    for (int i = 0; i < 12; ++i) {
        const float a = 3.14159265f * i / 12;
        points.emplace_back(4 - 4 * std::cos(a), 0, 60 + 4 * std::sin(a));
    }
    for (int z = 60; z > 0; z -= 2) points.emplace_back(8, 0, z);
    // Closes the loop behind both legs, away from the rider.
    points.emplace_back(4, 0, -20);
    const TrackPath hairpin("hairpin", points);
    const glm::vec3 rider(5, 0, 30);
    // Segment 14 runs from z = 28 to z = 30 on the first leg, right where the rider is. The rider
    // is 5 m from this leg and 3 m from the other.
    const TrackPath::Projection walked = hairpin.ProjectFrom(rider, 14);
    EXPECT_NEAR(glm::length(walked.point - glm::vec3(0, 0, 30)), 0, 1e-4);
    EXPECT_NEAR(walked.distance, 30, 1e-4);
    EXPECT_NEAR(walked.offset, 5, 1e-4);
    const TrackPath::Projection nearest = hairpin.ProjectNearest(rider);
    EXPECT_NEAR(glm::length(nearest.point - glm::vec3(8, 0, 30)), 0, 1e-4);
    // The other leg is reached after 60 m of straight and about 12.5 m of bend, so the full search
    // puts the rider near 102 m. Used for tracking, it would make progress leap by some 70 m.
    EXPECT_GT(nearest.distance, 90);
}

TEST(TrackPath, ABadCentreLineIsAnErrorNamingThePathAndThePoint) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        const char* error;
    };
    // The last row repeats the first point at the end. As the path closes itself, that makes a
    // closing segment of no length, reported as points 3 and 0.
    const Case cases[] = {
        {"two points", {{0, 0, 0}, {0, 0, 10}}, "track path \"two points\": 2 points; a closed centre line needs at least 3"},
        {"not a number",
         {{0, 0, 0}, {0, kNan, 10}, {10, 0, 0}},
         "track path \"not a number\": point 1 is not a finite position (0, nan, 10)"},
        {"doubled point",
         {{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {10, 0, 0}},
         "track path \"doubled point\": points 1 and 2 coincide; remove one"},
        {"closed twice",
         {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, 0, 0}},
         "track path \"closed twice\": points 3 and 0 coincide; remove one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            TrackPath path(c.name, c.points);
            // Reached only if the constructor did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(RaceTrack, BadCheckpointsOrRoadWidthAreAnErrorNamingTheTrack) {
    const TrackPath square("square", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}});
    struct Case {
        std::vector<float> checkpoints;
        float roadWidth;
        const char* error;
    };
    // The width rows use a valid checkpoint so that only the width can fail. Both 0 and 40 are
    // refused as checkpoints because they are the line itself. NaN has rows of its own since every
    // ordered comparison with it is false, so a plain "too small or too large" test would let it
    // through.
    const Case cases[] = {
        {{10}, 0, "race track \"square\": road width 0 is not a positive number of metres"},
        {{10}, kNan, "race track \"square\": road width nan is not a positive number of metres"},
        {{0}, 8,
         "race track \"square\": checkpoint 0 at 0 m is not on the track; checkpoints lie between the line (0 m) and "
         "the end of the lap (40 m)"},
        {{10, 40}, 8,
         "race track \"square\": checkpoint 1 at 40 m is not on the track; checkpoints lie between the line (0 m) "
         "and the end of the lap (40 m)"},
        {{10, kNan}, 8,
         "race track \"square\": checkpoint 1 at nan m is not on the track; checkpoints lie between the line (0 m) "
         "and the end of the lap (40 m)"},
        {{20, 10}, 8,
         "race track \"square\": checkpoint 1 at 10 m is not after checkpoint 0 at 20 m; list them in riding order"},
    };
    StepClock clock;
    Engine engine(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        try {
            // The constructor's exception comes out through AddComponent, so the code that sets up
            // a track receives the message.
            engine.CreateObject("track").AddComponent<RaceTrack>(square, c.checkpoints, c.roadWidth);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(Standings, FinishedRidersLeadInFinishingOrderThenProgressThenGrid) {
    struct Case {
        const char* name;
        // Each entry holds the progress in metres, the finishing order (-1 while still racing) and
        // the grid slot, which settles ties.
        std::vector<StandingEntry> entries;
        // Ranks are listed by entry, not by place: element i is the place of entry i, counted from
        // 0.
        std::vector<int> ranks;
    };
    // In "by progress", 700 leads, then 551, 120 and -3, so the entries in their given order rank
    // 2, 0, 3, 1. Among finished riders progress no longer matters: 1150 finished second and ranks
    // ahead of 1110, which finished third, while 1103, still racing, comes last.
    const Case cases[] = {
        {"on the grid, behind the line", {{-6, -1, 0}, {-9, -1, 1}, {-12, -1, 2}}, {0, 1, 2}},
        {"by progress", {{120, -1, 0}, {700, -1, 1}, {-3, -1, 2}, {551, -1, 3}}, {2, 0, 3, 1}},
        {"level: the better grid slot", {{300, -1, 2}, {300, -1, 0}, {300, -1, 1}, {301, -1, 3}}, {3, 1, 2, 0}},
        // A finished rider stays ahead of one that has ridden further since (or never finishes).
        {"finished first", {{900, -1, 0}, {1102, 0, 1}, {2000, -1, 2}}, {2, 0, 1}},
        {"in the order they finished",
         {{1110, 2, 0}, {1104, 0, 1}, {1150, 1, 2}, {1103, -1, 3}, {1105, 3, 4}},
         {2, 0, 1, 4, 3}},
        {"nobody", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RankStandings(c.entries), c.ranks);
    }
}

}  // namespace
}  // namespace pm::racepos
