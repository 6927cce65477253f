#pragma once

namespace pm::game {

// How the computer riders ride on each level: the range their top speeds are drawn from (km/h) and
// how close to the grip they take the bends. It rises with the level: level 1 leaves a good rider on
// the first garage bike (180 km/h) room to win, level 12 asks for a fast bike ridden well.
struct LevelField {
    float minimumSpeed;
    float maximumSpeed;
    float skill;  // of the middle rider of the five; the others a little either side
};

LevelField LevelFieldOf(int level);

}  // namespace pm::game
