#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "game/tracks/LineIndex.h"
#include "game/tracks/Track.h"

// The generator's stages, in the order GenerateTrack runs them. Internal to game/tracks.
namespace pm::tracks::build {

using Vec2 = glm::dvec2;  // (x, z) seen from above

// Figures of the generator that no level changes.
struct Shape {
    static constexpr double kSpacing = 1.5;         // target distance between centre samples
    static constexpr double kCalmBefore = 60;       // before the line: the grid, flat and straight
    static constexpr double kCalmRamp = 40;         // over which hills and banking come in
    static constexpr double kMaxBank = 0.14;        // radians, about 8°
    static constexpr double kFullBankRadius = 30;   // bends this tight get all of it
    static constexpr double kRadiusBand = 1.3;      // the tightest bend lies within minRadius × this
    static constexpr double kRoadGap = 10;          // between the edges of two parts of the road
    static constexpr double kWidthWave = 0.6;       // the road's width varies by this much either way
    static constexpr double kTerrainClearance = 0.3;  // the ground stays this far below the road
    static constexpr double kVergeWidth = 1.5, kVergeDrop = 0.8;
    static constexpr double kDropFace = 0.4;        // how far out a drop's face steps while falling
    static constexpr double kTyreWallRadius = 45;   // bends tighter than this get a tyre wall outside
    static constexpr double kBarrierOffset = 0.5;   // beyond the road's edge
    static constexpr double kDropReach = 35;        // how far out from the road a drop's pit reaches
};

// 0 at the start line, the grid behind it and params.calmAfter past it, rising smoothly to 1 away
// from them.
double StartCalm(const TrackParams& params, double distance, double length);

// The accepted horizontal layout: evenly spaced samples, the first on the start line.
struct Layout {
    std::vector<Vec2> points;
    std::vector<double> curvature;  // 1/m, positive bending right
    std::vector<double> width;
    std::vector<double> banking;
    double spacing = 0;
    double length = 0;
    size_t Size() const { return points.size(); }
    Vec2 Forward(size_t i) const;
    Vec2 Right(size_t i) const {
        const Vec2 f = Forward(i);
        return {f.y, -f.x};
    }
};

// One layout from `seed`, or nothing when it breaks a rule (a bend tighter than the minimum radius,
// crossing road edges, two parts of the road too close): the caller then tries the next seed. A fixed
// course has no other seed to try: its breaking a rule throws std::runtime_error naming the rule.
std::optional<Layout> TryLayout(const TrackParams& params, std::uint64_t seed);

// Whether any two segments of the two closed edge lines (each against itself and the other) cross,
// neighbouring segments of one line apart.
bool EdgesCross(const std::vector<Vec2>& left, const std::vector<Vec2>& right);

// A stretch of road whose outside falls away.
struct DropSpan {
    size_t first = 0, last = 0;  // samples, first <= last
    int side = 0;                // -1 left, +1 right
    double depth = 0;            // below the road
};

struct Profile {
    std::vector<double> elevation;
    std::vector<double> jumpRise;    // per sample, how much of the elevation is a jump's ramp
    std::vector<bool> ice;
    std::vector<Jump> jumps;
    std::vector<DropSpan> drops;
    std::vector<int> dropSide;       // per sample: -1, 0 or +1
    std::vector<double> dropDepth;   // per sample, tapered at the ends of each drop
};

Profile BuildProfile(const TrackParams& params, const Layout& layout, std::uint64_t seed);

std::vector<CentreSample> BuildCentreLine(const TrackParams& params, const Layout& layout, const Profile& profile);

RoadMesh BuildRoad(TrackMode mode, const std::vector<CentreSample>& line, const Profile& profile, float length);

HeightField BuildTerrain(const TrackParams& params, const std::vector<CentreSample>& line, const Profile& profile,
                         const RoadMesh& road, const LineIndex& index, std::uint64_t seed);

// Barriers, fail zones, gates, grid, waypoints and props, into `track` (its line, road and terrain
// built).
void BuildFurniture(Track& track, const Profile& profile, const LineIndex& index, std::uint64_t seed);

}  // namespace pm::tracks::build
