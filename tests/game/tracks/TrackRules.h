#pragma once
#include "game/tracks/Track.h"

namespace pm::tracks {

// Every rule a generated track holds but the grid's, which differs between the levels' tracks and the
// tracks laid through fixed places: a closed, evenly sampled centre line, sound road mesh whose edges
// never cross, the terrain below the road, checkpoints and waypoints in order on it, props, barriers
// and fail zones beside it. Google Test failures, each under the rule's name.
void ExpectEveryRule(const Track& track);

}  // namespace pm::tracks
