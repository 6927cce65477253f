/*
 * Turns race entries into places by sorting their indices, not the entries, so each place can be
 * written back at its entry's own index.
 */
#include "packages/racepos/Standings.h"

#include <algorithm>
#include <numeric>

namespace pm::racepos {

std::vector<int> RankStandings(std::span<const StandingEntry> entries) {
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const StandingEntry& x = entries[a];
        const StandingEntry& y = entries[b];
        const bool xDone = x.finishOrder >= 0, yDone = y.finishOrder >= 0;
        if (xDone != yDone) return xDone;
        if (xDone && x.finishOrder != y.finishOrder) return x.finishOrder < y.finishOrder;
        // Progress is compared only between riders still racing; among finishers it no longer
        // counts.
        if (!xDone && x.progress != y.progress) return x.progress > y.progress;
        return x.grid < y.grid;
    });
    std::vector<int> ranks(entries.size());
    // Inverts the order: {2, 0, 1} gives ranks {1, 2, 0}.
    for (size_t place = 0; place < order.size(); ++place) ranks[order[place]] = static_cast<int>(place);
    return ranks;
}

}  // namespace pm::racepos
