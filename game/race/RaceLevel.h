#pragma once

namespace pm::game {

// The level number of the race: "levelConditions" when the shared Mode is 1 (dirt), else
// "levelConditionsSnow". As stored: an edited store may hold any value.
int LevelNumber();

// The level the race scenes set themselves up for: the level number when it is 1..12, else 1 (a
// value the level arrays do not have races level 1; Game_Controller reports it).
int RaceLevel();

inline bool IsRaceLevel(int level) { return level >= 1 && level <= 12; }

}  // namespace pm::game
