#pragma once
#include "game/tracks/TrackParams.h"

namespace pm::tracks {

inline constexpr int kLevelCount = 12;

// The parameters, seed included, of each mode's twelve tracks: a level is always the same track.
// Throws std::out_of_range naming the level when it is not 1..12.
const TrackParams& LevelTrackParams(TrackMode mode, int level);

// Laps raced on each level (the same in both modes): 2 on levels 10 and 11, whose tracks are the
// longest, 3 elsewhere. Throws std::out_of_range naming the level when it is not 1..12.
int LevelLaps(int level);

}  // namespace pm::tracks
