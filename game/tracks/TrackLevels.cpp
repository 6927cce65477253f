/*
 * Keeps each mode's levels as compact rows and hands them out as full parameter sets. The first
 * lookup expands both tables at once, and later lookups return references into that result. Level
 * numbers start at 1 and are checked before they become an index. No track is generated or
 * validated here.
 */
#include "game/tracks/TrackLevels.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace pm::tracks {

namespace {

// One row per level: the seed, then what makes it harder than the one before.
struct Row {
    // The tables fill a Row by position, so the order of these fields must match the order of the
    // columns in both tables.
    std::uint64_t seed;
    double length;
    int minPoints, maxPoints;
    double displacement, minCornerAngle, minRadius, roadWidth, hillHeight, maxGrade;
    int jumps;
    // Set even in rows without jumps, because Validate demands 0.5..6 m whatever the number of
    // jumps.
    double jumpHeight;
    int drops, icePatches;
};

// Fields without a column keep their TrackParams defaults: no fixed course, height 0, 30 m of calm
// after the line, no wider grid and a propDensity of 1.
TrackParams FromRow(TrackMode mode, const Row& r) {
    TrackParams p;
    p.mode = mode;
    p.seed = r.seed;
    p.length = r.length;
    p.minPoints = r.minPoints;
    p.maxPoints = r.maxPoints;
    p.displacement = r.displacement;
    p.minCornerAngle = r.minCornerAngle;
    p.minRadius = r.minRadius;
    p.roadWidth = r.roadWidth;
    p.hillHeight = r.hillHeight;
    p.maxGrade = r.maxGrade;
    p.jumps = r.jumps;
    p.jumpHeight = r.jumpHeight;
    p.drops = r.drops;
    p.icePatches = r.icePatches;
    return p;
}

// clang-format off
constexpr std::array<Row, kLevelCount> kDirt = {{
    //  seed  length pts     displ angle radius width hills grade jumps height drops ice
    {  1001,   650, 10, 12,   0.05, 150,   40,   14.0,  2.0, 0.06,  0,   1.5,   0,    0},
    {  1002,   700, 10, 12,   0.09, 145,   36,   13.6,  2.5, 0.07,  0,   1.5,   0,    0},
    {  1003,   750, 10, 13,   0.13, 140,   32,   13.2,  3.0, 0.08,  1,   1.8,   0,    0},
    {  1004,   800, 11, 14,   0.17, 135,   28,   12.8,  4.0, 0.09,  1,   2.0,   1,    0},
    {  1005,   850, 11, 14,   0.21, 130,   26,   12.4,  5.0, 0.10,  1,   2.2,   1,    0},
    {  1006,   900, 12, 15,   0.25, 125,   24,   12.0,  6.0, 0.11,  2,   2.4,   1,    0},
    {  1007,   950, 12, 16,   0.29, 120,   22,   11.6,  7.0, 0.12,  2,   2.6,   2,    0},
    {  1008,  1000, 13, 17,   0.33, 115,   20,   11.2,  7.5, 0.12,  2,   2.8,   2,    0},
    {  1009,  1050, 13, 18,   0.37, 110,   19,   10.8,  8.0, 0.13,  3,   3.0,   2,    0},
    {  1010,  1400, 14, 19,   0.41, 105,   18,   10.6,  8.5, 0.14,  3,   3.2,   2,    0},
    {  1011,  1500, 15, 20,   0.45, 100,   17,   10.4,  9.0, 0.14,  3,   3.4,   3,    0},
    {  1012,  1150, 16, 20,   0.50,  95,   16,   10.0, 10.0, 0.15,  3,   3.5,   3,    0},
}};
// Each row has its dirt counterpart's corners, width, grade, jumps and drops, but a shorter lap
// and hills 1 m higher. Ice begins at level 5; the dirt table must keep 0 in that column, as
// Validate refuses ice on dirt.
constexpr std::array<Row, kLevelCount> kSnow = {{
    {  2001,   600, 10, 12,   0.05, 150,   40,   14.0,  3.0, 0.06,  0,   1.5,   0,    0},
    {  2002,   640, 10, 12,   0.09, 145,   36,   13.6,  3.5, 0.07,  0,   1.5,   0,    0},
    {  2003,   680, 10, 13,   0.13, 140,   32,   13.2,  4.0, 0.08,  1,   1.8,   0,    0},
    {  2004,   720, 11, 14,   0.17, 135,   28,   12.8,  5.0, 0.09,  1,   2.0,   1,    0},
    {  2005,   770, 11, 14,   0.21, 130,   26,   12.4,  6.0, 0.10,  1,   2.2,   1,    1},
    {  2006,   810, 12, 15,   0.25, 125,   24,   12.0,  7.0, 0.11,  2,   2.4,   1,    1},
    {  2007,   860, 12, 16,   0.29, 120,   22,   11.6,  8.0, 0.12,  2,   2.6,   2,    2},
    {  2008,   900, 13, 17,   0.33, 115,   20,   11.2,  8.5, 0.12,  2,   2.8,   2,    2},
    {  2009,   950, 13, 18,   0.37, 110,   19,   10.8,  9.0, 0.13,  3,   3.0,   2,    2},
    {  2010,  1250, 14, 19,   0.41, 105,   18,   10.6,  9.5, 0.14,  3,   3.2,   2,    3},
    {  2211,  1350, 15, 20,   0.45, 100,   17,   10.4, 10.0, 0.14,  3,   3.4,   3,    3},
    {  2012,  1050, 16, 20,   0.50,  95,   16,   10.0, 11.0, 0.15,  3,   3.5,   3,    4},
}};
// clang-format on

void CheckLevel(int level) {
    // Must run before level - 1 is used as an index: level 0 would wrap to a huge size_t.
    if (level < 1 || level > kLevelCount)
        throw std::out_of_range(fmt::format("Track level {} does not exist: levels are 1..{}", level, kLevelCount));
}

}  // namespace

const TrackParams& LevelTrackParams(TrackMode mode, int level) {
    CheckLevel(level);
    // Built once, on the first call, even if several threads arrive together. It lives until the
    // program ends, so callers may keep the returned reference.
    static const auto kTable = [] {
        std::array<std::array<TrackParams, kLevelCount>, 2> table;
        for (int i = 0; i < kLevelCount; ++i) {
            table[0][static_cast<size_t>(i)] = FromRow(TrackMode::Dirt, kDirt[static_cast<size_t>(i)]);
            table[1][static_cast<size_t>(i)] = FromRow(TrackMode::Snow, kSnow[static_cast<size_t>(i)]);
        }
        return table;
    }();
    // Any mode other than Snow gets the dirt table.
    return kTable[mode == TrackMode::Snow ? 1 : 0][static_cast<size_t>(level - 1)];
}

int LevelLaps(int level) {
    CheckLevel(level);
    // Two laps keep the long tracks near the others in distance raced: on dirt, level 10 is 2 ×
    // 1400 = 2800 m, while level 9 is 3 × 1050 = 3150 m.
    return level == 10 || level == 11 ? 2 : 3;
}

}  // namespace pm::tracks
