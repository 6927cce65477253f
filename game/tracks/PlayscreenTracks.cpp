#include "game/tracks/PlayscreenTracks.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "game/tracks/LineIndex.h"
#include "game/tracks/TrackGenerator.h"

namespace pm::tracks {

namespace {

// clang-format off
const std::array<PlayscreenLayout, kPlayscreenTracks> kPlacements = {{
    {{{127.9f, 28.9f, 790.6f}, 35.25f}, {{126.2f, 29.85f, 785.4f}, 25.0f}, {{
        {{130.9f, 29.71f, 788.4f}, 31.0f},   {{133.91f, 29.71f, 786.6f}, 31.0f},  {{124.57f, 29.71f, 792.2f}, 42.0f},
        {{121.33f, 29.71f, 794.15f}, 43.5f}, {{136.99f, 29.71f, 784.74f}, 31.0f}, {{133.0f, 29.71f, 780.0f}, 31.0f},
        {{121.33f, 29.71f, 787.15f}, 43.5f}, {{124.45f, 29.71f, 785.0f}, 42.0f},  {{128.35f, 29.71f, 782.54f}, 31.0f},
    }}},
    {{{172.57f, 33.867f, 1447.89f}, -32.4f}, {{244.6f, 33.62f, 1418.0f}, -138.6f}, {{
        {{174.19f, 34.76f, 1448.67f}, -24.9f}, {{175.88f, 34.756f, 1449.36f}, -22.8f}, {{170.79f, 34.748f, 1446.97f}, -25.2f},
        {{168.71f, 34.728f, 1446.07f}, -21.9f}, {{177.9f, 34.716f, 1450.031f}, -23.5f}, {{175.19f, 34.756f, 1442.0f}, -22.8f},
        {{172.21f, 34.748f, 1440.7f}, -25.2f},  {{177.47f, 34.728f, 1442.92f}, -21.9f}, {{179.87f, 34.716f, 1444.1f}, -23.5f},
    }}},
    {{{116.11f, 34.1f, 2786.6f}, 21.9f}, {{96.52f, 34.0f, 2725.83f}, 5.81f}, {{
        {{117.6885f, 34.994f, 2785.741f}, 29.4f}, {{119.235f, 34.99f, 2784.771f}, 31.5f},  {{114.3237f, 34.982f, 2787.51f}, 29.1f},
        {{112.3792f, 34.962f, 2788.67f}, 32.4f},  {{120.9585f, 34.95f, 2783.522f}, 30.8f}, {{116.83f, 34.99f, 2778.72f}, 28.0f},
        {{114.58f, 34.982f, 2779.97f}, 29.1f},    {{112.6f, 34.962f, 2781.14f}, 32.4f},    {{110.11f, 34.95f, 2782.56f}, 30.8f},
    }}},
}};
// clang-format on

// How each track is laid: the course runs from the finish (the start line) through `approach` to the
// player's start, then round `loop` back to the finish. World metres.
struct Design {
    std::uint64_t seed;
    // The start line's centre lies this far right of the finish, across the road: on the first track
    // the finish and the start are 5.5 m apart with 10° between their headings, which one smooth bend
    // joins only from a line a little left of the finish.
    double lineOffset;
    double calmAfter;  // past the line: beyond the player's start and the grid
    std::vector<glm::dvec2> approach;  // from the finish to the player's start: the bend between them
    std::vector<glm::dvec2> loop;      // from the player's start round to the finish
    double hillHeight, maxGrade;
    int jumps;
};

// clang-format off
const std::array<Design, kPlayscreenTracks> kDesigns = {{
    {3001, -1.15, 20, {},
     {{243.3, 953.9}, {384.7, 1050.0}, {550.0, 1006.6}, {646.0, 865.3}, {795.0, 833.5}, {908.4, 924.7}, {1068.9, 909.2},
      {1153.4, 751.6}, {1065.9, 593.0}, {892.8, 556.1}, {721.8, 591.3}, {619.8, 516.4}, {588.0, 367.4}, {458.2, 287.7},
      {309.3, 319.5}, {187.8, 442.2}, {52.8, 476.4}, {33.6, 587.9}, {79.9, 689.8}},
     5, 0.08, 1},
    {3002, 0, 110,
     {{236.31, 1411.11}, {226.32, 1407.06}, {215.57, 1406.25}, {205.09, 1408.73}, {195.85, 1414.29}, {188.74, 1422.40}},
     {{67.7, 1594.5}, {-83.6, 1745.7}, {-252.2, 1842.5}, {-247.3, 1986.6}, {-97.2, 2095.4}, {122.7, 2114.4},
      {259.6, 2217.9}, {512.8, 2203.1}, {625.5, 2107.1}, {590.8, 1974.5}, {721.5, 1897.7}, {891.4, 1836.9}, {955.2, 1697.3},
      {821.9, 1571.6}, {495.0, 1568.0}, {312.2, 1489.1}},
     6, 0.09, 2},
    {3003, 0, 80, {{99.30, 2741.88}, {104.30, 2757.38}},
     {{181.4, 2975.9}, {334.1, 3162.7}, {541.7, 3187.3}, {684.5, 3343.1}, {600.2, 3493.0}, {378.2, 3497.5}, {204.6, 3605.9},
      {25.7, 3523.0}, {-3.5, 3340.0}, {-136.5, 3265.3}, {-173.0, 3096.9}, {-279.6, 2928.6}, {-282.4, 2712.3}, {-140.3, 2566.5},
      {67.4, 2558.3}},
     7, 0.1, 2},
}};
// clang-format on

constexpr double kRoadWidth = 13;
constexpr double kGridWidth = 30;  // the grid spans 25 m: room either side
constexpr double kMinRadius = 25;
constexpr float kGridReach = 30;  // no grid place lies further from the centre line
// A lap of 3 km has a ground four times a level's: half the scenery per area keeps the race's props
// near the main race's count for the phone.
constexpr double kPropDensity = 0.5;

void CheckNumber(int number) {
    if (number < 1 || number > kPlayscreenTracks)
        throw std::out_of_range(fmt::format("Playscreen track {} does not exist: tracks are 1..{}", number, kPlayscreenTracks));
}

CoursePoint PosePoint(const Pose& pose, double rightOffset) {
    const double heading = glm::radians(static_cast<double>(pose.headingDegrees));
    return {pose.position.x + rightOffset * std::cos(heading), pose.position.z - rightOffset * std::sin(heading),
            static_cast<double>(pose.headingDegrees)};
}

TrackParams Params(int number) {
    const PlayscreenLayout& placed = kPlacements[static_cast<size_t>(number - 1)];
    const Design& d = kDesigns[static_cast<size_t>(number - 1)];
    TrackParams p;
    p.mode = TrackMode::Dirt;
    p.seed = d.seed;
    p.minRadius = kMinRadius;
    p.roadWidth = kRoadWidth;
    p.gridWiden = kGridWidth - kRoadWidth;
    p.height = placed.playerStart.position.y;
    p.calmAfter = d.calmAfter;
    p.hillHeight = d.hillHeight;
    p.maxGrade = d.maxGrade;
    p.jumps = d.jumps;
    p.propDensity = kPropDensity;
    p.course.push_back(PosePoint(placed.finish, d.lineOffset));
    for (const glm::dvec2& a : d.approach) p.course.push_back({a.x, a.y, std::nullopt});
    p.course.push_back(PosePoint(placed.playerStart, 0));
    for (const glm::dvec2& l : d.loop) p.course.push_back({l.x, l.y, std::nullopt});
    return p;
}

GridSlot SlotAt(const Track& track, const LineIndex& index, const Pose& pose) {
    const glm::vec2 xz{pose.position.x, pose.position.z};
    const LineIndex::Nearest near = index.Find(xz, kGridReach);
    if (!near.found)
        throw std::logic_error(fmt::format("A grid place at ({}, {}) lies off its track", pose.position.x, pose.position.z));
    const size_t next = (near.segment + 1) % track.centreLine.size();
    const float from = track.centreLine[near.segment].distance;
    const float distance = from + near.along * ((next == 0 ? track.length : track.centreLine[next].distance) - from);
    const float heading = glm::radians(pose.headingDegrees);
    GridSlot slot;
    slot.position = {xz.x, track.RoadHeightAt(distance, near.lateral), xz.y};
    slot.forward = {std::sin(heading), 0, std::cos(heading)};
    slot.yawDegrees = pose.headingDegrees;
    slot.distance = distance;
    return slot;
}

}  // namespace

const PlayscreenLayout& PlayscreenPlacements(int number) {
    CheckNumber(number);
    return kPlacements[static_cast<size_t>(number - 1)];
}

Track PlayscreenTrack(int number) {
    CheckNumber(number);
    Track track = GenerateTrack(Params(number));
    // The race's own grid: the player's place first, then the nine riders', each on the road below it.
    const PlayscreenLayout& placed = PlayscreenPlacements(number);
    const LineIndex index(track.centreLine);
    track.grid.clear();
    track.grid.push_back(SlotAt(track, index, placed.playerStart));
    for (const Pose& rider : placed.riderGrid) track.grid.push_back(SlotAt(track, index, rider));
    return track;
}

}  // namespace pm::tracks
