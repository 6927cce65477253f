#pragma once
#include "game/tracks/TrackLevels.h"

namespace pm::game {

// How the computer riders ride on each level of a mode: the range their top speeds are drawn from
// (km/h) and how close to the grip they take the bends. Level 1 leaves an average rider on the first
// garage bike (180 km/h) a fair chance to win, level 12 asks for a fast bike ridden well.
struct LevelField {
    float minimumSpeed;
    float maximumSpeed;
    float skill;  // of the middle rider of the five; the others a little either side
};

// Throws std::out_of_range naming the level when it is not 1..12.
LevelField LevelFieldOf(tracks::TrackMode mode, int level);

}  // namespace pm::game
