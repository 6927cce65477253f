#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace pm::tracks {

// The race modes, numbered as the game stores them.
enum class TrackMode { Dirt = 1, Snow = 2 };

const char* ModeName(TrackMode mode);

// A point of a fixed course, in world metres seen from above. The road passes through it, and where a
// heading is given (degrees about Y, positive from +Z toward +X) it passes along that heading.
struct CoursePoint {
    double x = 0, z = 0;
    std::optional<double> headingDegrees;
};

// What a track is generated from: a seed and how hard the track should ride. Every length in metres.
struct TrackParams {
    TrackMode mode = TrackMode::Dirt;
    std::uint64_t seed = 1;

    // Random points in the area whose convex hull starts the layout.
    int minPoints = 10;
    int maxPoints = 14;
    // Each hull edge's midpoint is moved sideways by up to this share of the edge: the track's wiggle.
    double displacement = 0.2;
    // Corners of the control polygon sharper than this interior angle (degrees) are relaxed.
    double minCornerAngle = 100;
    // The tightest bend's radius: a layout whose tightest bend is below this, or above 1.3 times it,
    // is rejected, so that the parameter sets how hard the hardest bend is.
    double minRadius = 25;
    // The lap's length; the layout is scaled to it.
    double length = 900;
    // The road's width away from the start (it varies a little along the lap, within 10..14 m).
    double roadWidth = 12;
    // Hills: the amplitude of the smooth elevation, and the steepest grade it may reach.
    double hillHeight = 4;
    double maxGrade = 0.1;
    // Jumps: how many (fewer where the lap has no straight long enough), and their lip height.
    int jumps = 1;
    double jumpHeight = 2.5;
    // Bends whose outside falls away as a cliff, with a fail zone below.
    int drops = 0;
    // Stretches of ice across the whole road (snow tracks only).
    int icePatches = 0;
    // Trees, rocks and the like, per area; 1 is the usual scenery.
    double propDensity = 1;

    // A fixed course instead of the random hull: the layout's control polygon, in riding order, laid
    // where it stands (not scaled, so `length` and the hull's fields are not used), the start line on
    // its first point. Empty for a random layout. A course that breaks a layout rule is an error,
    // not a reason to try another seed.
    std::vector<CoursePoint> course;
    // The road's height at the start line: the hills rise and fall about it.
    double height = 0;
    // How far past the line the road stays flat and unbanked (the stretch before it is fixed).
    double calmAfter = 30;
    // How much wider than roadWidth the road is over that calm stretch, for a grid wider than the road.
    double gridWiden = 0;
};

// The accepted ranges, named by the error messages.
struct TrackLimits {
    static constexpr int kMinPoints = 3, kMaxPoints = 64;
    static constexpr double kMinRoadWidth = 10, kMaxRoadWidth = 14;
    static constexpr double kMinLength = 400, kMaxLength = 3000;
    static constexpr double kMinRadius = 12, kMaxRadius = 200;
    static constexpr double kMaxGridWiden = 20, kMaxCalmAfter = 300, kMaxHeight = 1000;
    static constexpr double kMinCourseStep = 1;  // between neighbouring course points
};

// Throws std::invalid_argument naming the seed, the field, its value and the accepted range when a
// field is not a finite number or out of range.
void Validate(const TrackParams& params);

}  // namespace pm::tracks
