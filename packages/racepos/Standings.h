#pragma once
#include <span>
#include <vector>

namespace pm::racepos {

// What ranks a rider: riders that finished come first, in the order they finished; the rest follow
// by progress along the track; equal progress goes to the better grid slot.
struct StandingEntry {
    double progress = 0;   // metres along the track, laps included
    int finishOrder = -1;  // 0 for the first to finish; -1 while racing
    int grid = 0;          // slot on the starting grid, 0 first
};

// The race position of each entry (0 for the leader), in the order given.
std::vector<int> RankStandings(std::span<const StandingEntry> entries);

}  // namespace pm::racepos
