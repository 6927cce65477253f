/*
 * Measures generated and hand-built tracks and compares the figures with ranges or closed
 * formulas. The first test runs each level of both modes through GenerateTrack, MeasureTrack and
 * DifficultyScore and wants the score to climb. The other two skip the generator and fill a
 * Track's centre line by hand, so that airtime and lap time can be worked out independently.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"
#include "game/tracks/TrackMetrics.h"

namespace pm::tracks {
namespace {

TEST(TrackMetrics, DifficultyRisesOverEachModesTwelveLevels) {
    for (TrackMode mode : {TrackMode::Dirt, TrackMode::Snow}) {
        // Starts afresh for each mode, so dirt and snow are never compared with each other. Level
        // 1 has to score above 0.
        float previous = 0;
        for (int level = 1; level <= kLevelCount; ++level) {
            SCOPED_TRACE(testing::Message() << ModeName(mode) << " level " << level);
            const TrackParams& params = LevelTrackParams(mode, level);
            const Track track = GenerateTrack(params);
            const TrackMetrics m = MeasureTrack(track);
            const float score = DifficultyScore(m);
            EXPECT_GT(score, previous) << "not harder than the level before";
            previous = score;

            // Each figure in a range a phone race can be ridden in.
            EXPECT_NEAR(m.length, params.length, params.length * 0.02);
            EXPECT_TRUE(m.length >= 600 && m.length <= 2000) << m.length;
            EXPECT_GE(m.smallestRadius, 15) << "a bend too tight for a bike";
            EXPECT_LE(m.smallestRadius, 60);
            EXPECT_TRUE(m.curvaturePerMetre > 0.004f && m.curvaturePerMetre < 0.03f) << m.curvaturePerMetre;
            EXPECT_TRUE(m.slowShare > 0.3f && m.slowShare <= 1) << m.slowShare;
            // The generator may place fewer jumps than asked: with params.jumps at 3, a track with
            // 1, 2 or 3 passes, while none or 4 fails.
            EXPECT_LE(m.jumps, params.jumps);
            EXPECT_GE(m.jumps, params.jumps > 0 ? 1 : 0) << "every level that asks for jumps has one";
            // The airtime is a total over the jumps, so the checks use the mean. The guard keeps a
            // track without jumps from dividing by zero.
            if (m.jumps > 0) {
                EXPECT_GT(m.airtime / m.jumps, 0.5f);
                EXPECT_LT(m.airtime / m.jumps, 2.5f);
            }
            EXPECT_TRUE(m.meanWidth >= 10 && m.meanWidth <= 14);
            EXPECT_LT(m.dropShare, 0.25f);
            EXPECT_LT(m.iceShare, 0.15f);
            EXPECT_FALSE(m.riderLapTimeSpread.has_value()) << "only a ridden race knows it";
            // Laps of the ideal lap: a race of one to three minutes (the riders are slower than ideal).
            const float race = m.idealLapTime * static_cast<float>(LevelLaps(level));
            EXPECT_TRUE(race > 60 && race < 180) << race << " s";
        }
    }
}

// A straight, level run with one ramp: up at 25 % to a 2 m lip at 8 m, then the ground gone (flat 0).
Track RampTrack() {
    Track t;
    t.length = 400;
    // Samples lie 1 m apart, so sample 8 is the lip at 0.25 * 8 = 2 m and sample 9 is already at
    // 0.
    for (int i = 0; i < 400; ++i) {
        CentreSample s;
        const float d = static_cast<float>(i);
        s.distance = d;
        s.position = {0, d <= 8 ? 0.25f * d : 0.0f, d};
        t.centreLine.push_back(s);
    }
    return t;
}

TEST(TrackMetrics, AirtimeIsTheBallisticFlightOffTheLip) {
    const Track t = RampTrack();
    Jump jump;
    jump.lip = 8;
    for (float speed : {10.0f, 25.0f}) {
        // The rider leaves along the ramp's slope, so only the vertical part of the speed counts:
        // at 10 m/s it is about 2.43 m/s.
        const float angle = std::atan(0.25f), vy = speed * std::sin(angle), g = MetricBike::kGravity;
        const float expected = (vy + std::sqrt(vy * vy + 2 * g * 2)) / g;  // from 2 m up back to the ground
        EXPECT_NEAR(JumpAirtime(t, jump, speed), expected, 0.01f) << speed << " m/s";
    }
}

TEST(TrackMetrics, IdealLapSlowsForBendsAndIce) {
    // A circle of radius 50 m: the grip limit is the whole lap's speed.
    Track circle;
    const float radius = 50;
    const int n = 200;
    circle.length = 2 * 3.14159265f * radius;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / n;
        CentreSample s;
        s.position = {radius * std::sin(a), 0, radius * std::cos(a)};
        s.distance = circle.length * static_cast<float>(i) / n;
        s.curvature = 1 / radius;
        circle.centreLine.push_back(s);
    }
    const TrackMetrics dirt = MeasureTrack(circle);
    // On a flat circle the grip limit is v = sqrt(friction * g * r). The formula leaves friction
    // out, so it also relies on a new CentreSample having a friction of 1.
    EXPECT_NEAR(dirt.idealLapTime, circle.length / std::sqrt(MetricBike::kGravity * radius), 0.05f);
    EXPECT_NEAR(dirt.smallestRadius, radius, 0.01f);
    EXPECT_NEAR(dirt.slowShare, 1, 1e-4f);
    for (CentreSample& s : circle.centreLine) s.friction = 0.2f;
    const TrackMetrics ice = MeasureTrack(circle);
    // Speed goes with the root of friction, so at 0.2 the lap takes 1 / 0.447, about 2.24 times as
    // long.
    EXPECT_NEAR(ice.idealLapTime, dirt.idealLapTime / std::sqrt(0.2f), 0.1f);
    EXPECT_NEAR(ice.iceShare, 1, 1e-4f);
    EXPECT_GT(DifficultyScore(ice), DifficultyScore(dirt));
}

}  // namespace
}  // namespace pm::tracks
