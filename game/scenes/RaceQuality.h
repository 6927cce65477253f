#pragma once

namespace pm::game {

// What the race draws at each of the application's quality levels (0 "Very Low" .. 5 "Ultra").
struct RaceQuality {
    float drawDistance;  // metres: every race camera's far plane and the fog's end
    bool shadows;        // the sun casts shadows
    int particleBudget;  // live particles the race's effects may keep between them
    float propDensity;   // 0..1: props with Prop::rank below it are placed
};

// Throws std::out_of_range naming the level when it is not 0..5.
const RaceQuality& RaceQualityFor(int qualityLevel);

}  // namespace pm::game
