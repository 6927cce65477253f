/*
 * Feeds bad, valid and unsatisfiable parameters to the track generator and checks which exception
 * comes back and what it says. Values that are wrong in themselves must give
 * std::invalid_argument, while values that pass validation but allow no layout must give
 * std::runtime_error. The level table is checked against the same validation, and its lookups must
 * refuse levels outside 1..12.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"

namespace pm::tracks {
namespace {

struct BadCase {
    const char* what;
    // Gets default parameters that differ only in their seed and breaks one thing in them, so the
    // defaults must be valid for the expected message to be the one that appears.
    std::function<void(TrackParams&)> spoil;
    const char* message;  // a part of the error the player's engineer would search for
};

TEST(TrackParams, BadParametersAreRefusedNamingTheField) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The ice case sets no mode and so relies on dirt being the default. Course points are counted
    // from 0: in the last case points 1 and 2 lie at 100 and 100.5, half a metre apart. The
    // lambdas that capture nan by reference run within this test, while it is still alive.
    const BadCase cases[] = {
        {"NaN length", [&](TrackParams& p) { p.length = nan; }, "length is nan, not a finite number"},
        {"narrow road", [](TrackParams& p) { p.roadWidth = 9.5; }, "roadWidth 9.5 is out of range 10..14 m"},
        {"wide road", [](TrackParams& p) { p.roadWidth = 14.5; }, "roadWidth 14.5 is out of range 10..14 m"},
        {"infinite width", [](TrackParams& p) { p.roadWidth = INFINITY; }, "roadWidth is inf, not a finite number"},
        {"zero points", [](TrackParams& p) { p.minPoints = p.maxPoints = 0; }, "minPoints 0 is out of range 3..64"},
        {"points the wrong way", [](TrackParams& p) { p.minPoints = 15, p.maxPoints = 12; }, "minPoints 15 is above maxPoints 12"},
        {"NaN displacement", [&](TrackParams& p) { p.displacement = nan; }, "displacement is nan, not a finite number"},
        {"tiny radius", [](TrackParams& p) { p.minRadius = 5; }, "minRadius 5 is out of range"},
        {"negative jumps", [](TrackParams& p) { p.jumps = -1; }, "jumps -1 is out of range"},
        {"ice on dirt", [](TrackParams& p) { p.icePatches = 2; }, "icePatches are for snow tracks only"},
        {"unknown mode", [](TrackParams& p) { p.mode = static_cast<TrackMode>(7); }, "mode 7 is neither dirt (1) nor snow (2)"},
        {"NaN height", [&](TrackParams& p) { p.height = nan; }, "height is nan, not a finite number"},
        {"negative calm", [](TrackParams& p) { p.calmAfter = -5; }, "calmAfter -5 is out of range 0..300 m"},
        {"a grid too wide", [](TrackParams& p) { p.gridWiden = 25; }, "gridWiden 25 is out of range 0..20 m"},
        {"a course of two points", [](TrackParams& p) { p.course = {{0, 0, {}}, {100, 0, {}}}; },
         "a course of 2 points is not a lap: it needs 3 or more"},
        {"a NaN course point", [&](TrackParams& p) { p.course = {{0, 0, {}}, {100, nan, {}}, {0, 100, {}}}; },
         "course point 1 (100, nan, heading 0) is not a finite number"},
        {"an infinite heading", [](TrackParams& p) { p.course = {{0, 0, INFINITY}, {100, 0, {}}, {0, 100, {}}}; },
         "course point 0 (0, 0, heading inf) is not a finite number"},
        {"a course point twice", [](TrackParams& p) { p.course = {{0, 0, {}}, {100, 0, {}}, {100.5, 0, {}}, {0, 100, {}}}; },
         "course points 1 and 2 are closer than 1 m"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TrackParams p;
        p.seed = 77;
        c.spoil(p);
        try {
            GenerateTrack(p);
            // A non-fatal failure, so the remaining cases still run. An exception of another type
            // is not caught here and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // Looks for a part of the text, which leaves the wording around it free. The seed must
            // be there too, whichever field is at fault.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("seed 77"), std::string::npos) << e.what();
        }
    }
}

TEST(TrackParams, EveryLevelsParametersAreValid) {
    for (TrackMode mode : {TrackMode::Dirt, TrackMode::Snow})
        for (int level = 1; level <= kLevelCount; ++level) {
            const TrackParams& p = LevelTrackParams(mode, level);
            // Catches a table entry filed under the wrong mode, which Validate alone could accept.
            EXPECT_EQ(p.mode, mode);
            EXPECT_NO_THROW(Validate(p)) << ModeName(mode) << " level " << level;
        }
}

TEST(TrackParams, ALayoutThatCannotExistIsAClearErrorNotALoop) {
    TrackParams p;
    p.seed = 5;
    p.length = 400;
    // A closed lap turns through at least a full circle, and at a radius of 200 m that takes 2 *
    // pi * 200, about 1257 m.
    p.minRadius = 200;  // a 400 m lap has no room for bends that wide
    try {
        GenerateTrack(p);
        FAIL() << "generated";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No dirt track of seed 5 passed in 400 layouts"), std::string::npos)
            << e.what();
    }
}

TEST(TrackLevels, LapsAndLevelBounds) {
    for (int level = 1; level <= kLevelCount; ++level) {
        // Levels 10 and 11 have two laps and level 12 goes back to three, so this is no simple
        // threshold.
        const int expected = level == 10 || level == 11 ? 2 : 3;
        EXPECT_EQ(LevelLaps(level), expected) << "level " << level;
    }
    // 0 and 13 are the nearest levels outside the range on either side.
    for (int level : {0, 13, -1}) {
        EXPECT_THROW(LevelLaps(level), std::out_of_range);
        EXPECT_THROW(LevelTrackParams(TrackMode::Snow, level), std::out_of_range);
    }
    // The loop above demands the throw itself; this block pins the exact text.
    try {
        LevelLaps(13);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Track level 13 does not exist: levels are 1..12");
    }
}

}  // namespace
}  // namespace pm::tracks
