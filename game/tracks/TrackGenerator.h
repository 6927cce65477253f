#pragma once
#include "game/tracks/Track.h"
#include "game/tracks/TrackParams.h"

namespace pm::tracks {

// How many layouts are tried before a seed is given up: each rejected one advances the seed.
inline constexpr int kMaxLayoutAttempts = 400;

// The track of `params`, the same for the same parameters on every run:
// - the layout: random points in an area, their convex hull, pushed apart, midpoints displaced,
//   sharp corners relaxed, a centripetal Catmull-Rom curve scaled to the lap's length and resampled
//   every 1.5 m or so; a layout with a bend tighter than minRadius, crossing road edges or two parts of
//   the road too close is rejected and the next seed (derived from the first) tried; or a fixed
//   course (TrackParams::course), laid where it stands, whose breaking a rule is an error;
// - the start line on the straightest stretch (a course's first point); hills, jumps, banking, width,
//   ice and drops along it;
// - the road mesh, the terrain below and around it, barriers, fail zones, gates, the grid, the
//   computer riders' path and the props.
// Throws std::invalid_argument for bad parameters (Validate), and std::runtime_error naming the seed
// when no layout passes in kMaxLayoutAttempts tries, or naming the rule a course breaks.
Track GenerateTrack(const TrackParams& params);

}  // namespace pm::tracks
