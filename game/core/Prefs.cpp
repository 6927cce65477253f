/*
 * Holds the store pointer behind Prefs(), which aborts while it is null, and clamps 32-bit sums.
 */
#include "game/core/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pm::game {
namespace {
Store* boundStore = nullptr;
}

void BindPrefs(Store* store) { boundStore = store; }

Store& Prefs() {
    if (!boundStore) {
        std::fprintf(stderr, "fatal: the game's store is used before BindPrefs was called at start-up\n");
        std::abort();
    }
    return *boundStore;
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    // Widened before adding: 2147483647 + 1 becomes 2147483648 here and is then cut back to
    // 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace pm::game
