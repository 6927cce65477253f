/*
 * Names the modes and refuses parameters the generator can't work with. Validate goes through the
 * fields in turn and throws at the first bad one, so one message reports one problem. The course
 * is checked last, and only if there is one.
 */
#include "game/tracks/TrackParams.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

namespace pm::tracks {

const char* ModeName(TrackMode mode) {
    switch (mode) {
        case TrackMode::Dirt: return "dirt";
        case TrackMode::Snow: return "snow";
    }
    // Reached when the enum holds a number that is neither mode, which a cast can produce.
    return "unknown";
}

namespace {

[[noreturn]] void Refuse(const TrackParams& p, const std::string& what) {
    throw std::invalid_argument(fmt::format("Track parameters (seed {}): {}", p.seed, what));
}

void Check(const TrackParams& p, const char* field, double value, double lo, double hi, const char* unit = "") {
    // Must come before the range test: NaN compares false with both bounds and would pass it.
    if (!std::isfinite(value)) Refuse(p, fmt::format("{} is {}, not a finite number", field, value));
    if (value < lo || value > hi) Refuse(p, fmt::format("{} {} is out of range {}..{}{}", field, value, lo, hi, unit));
}

void CheckCount(const TrackParams& p, const char* field, int value, int lo, int hi) {
    if (value < lo || value > hi) Refuse(p, fmt::format("{} {} is out of range {}..{}", field, value, lo, hi));
}

}  // namespace

void Validate(const TrackParams& p) {
    if (p.mode != TrackMode::Dirt && p.mode != TrackMode::Snow)
        Refuse(p, fmt::format("mode {} is neither dirt (1) nor snow (2)", static_cast<int>(p.mode)));
    CheckCount(p, "minPoints", p.minPoints, TrackLimits::kMinPoints, TrackLimits::kMaxPoints);
    CheckCount(p, "maxPoints", p.maxPoints, TrackLimits::kMinPoints, TrackLimits::kMaxPoints);
    // Each count can be in range while the pair is reversed, such as 14 and 10.
    if (p.minPoints > p.maxPoints) Refuse(p, fmt::format("minPoints {} is above maxPoints {}", p.minPoints, p.maxPoints));
    Check(p, "displacement", p.displacement, 0, 0.5);
    Check(p, "minCornerAngle", p.minCornerAngle, 30, 170, " degrees");
    Check(p, "minRadius", p.minRadius, TrackLimits::kMinRadius, TrackLimits::kMaxRadius, " m");
    Check(p, "length", p.length, TrackLimits::kMinLength, TrackLimits::kMaxLength, " m");
    Check(p, "roadWidth", p.roadWidth, TrackLimits::kMinRoadWidth, TrackLimits::kMaxRoadWidth, " m");
    Check(p, "hillHeight", p.hillHeight, 0, 30, " m");
    Check(p, "maxGrade", p.maxGrade, 0, 0.25);
    CheckCount(p, "jumps", p.jumps, 0, 6);
    // Checked even when jumps is 0, so the height must be valid on a track without any.
    Check(p, "jumpHeight", p.jumpHeight, 0.5, 6, " m");
    CheckCount(p, "drops", p.drops, 0, 6);
    CheckCount(p, "icePatches", p.icePatches, 0, 8);
    if (p.icePatches > 0 && p.mode != TrackMode::Snow) Refuse(p, "icePatches are for snow tracks only");
    Check(p, "propDensity", p.propDensity, 0, 4);
    Check(p, "height", p.height, -TrackLimits::kMaxHeight, TrackLimits::kMaxHeight, " m");
    Check(p, "calmAfter", p.calmAfter, 0, TrackLimits::kMaxCalmAfter, " m");
    Check(p, "gridWiden", p.gridWiden, 0, TrackLimits::kMaxGridWiden, " m");
    // The fields a course leaves unused, such as length, have been checked by now, so they must be
    // in range even with a course.
    if (p.course.empty()) return;
    if (p.course.size() < 3) Refuse(p, fmt::format("a course of {} points is not a lap: it needs 3 or more", p.course.size()));
    for (size_t i = 0; i < p.course.size(); ++i) {
        const CoursePoint& c = p.course[i];
        // A missing heading is allowed and stands as 0 here, which passes the finite test.
        const double heading = c.headingDegrees.value_or(0);
        if (!std::isfinite(c.x) || !std::isfinite(c.z) || !std::isfinite(heading))
            Refuse(p, fmt::format("course point {} ({}, {}, heading {}) is not a finite number", i, c.x, c.z, heading));
        // Wraps round, so the last point is also measured against the first: of four points, 3 is
        // paired with 0. A course that closes itself by repeating its first point is therefore
        // refused.
        const CoursePoint& next = p.course[(i + 1) % p.course.size()];
        // If the next point isn't finite, this comparison doesn't catch it; that point's own turn
        // in the loop does.
        if (std::hypot(next.x - c.x, next.z - c.z) < TrackLimits::kMinCourseStep)
            Refuse(p, fmt::format("course points {} and {} are closer than {} m", i, (i + 1) % p.course.size(),
                                  TrackLimits::kMinCourseStep));
    }
}

}  // namespace pm::tracks
