/*
 * Draws the random picks from one generator shared by all callers, created on first use.
 */
#include "game/effects/EffectRandom.h"

#include <optional>
#include <random>

namespace pm::game {
namespace {

std::optional<std::mt19937>& Generator() {
    static std::optional<std::mt19937> generator;
    return generator;
}

}  // namespace

// Replaces a generator already in use, so the sequence restarts from this seed.
void SeedEffectRandom(uint32_t seed) { Generator().emplace(seed); }

int RandomIndex(int count) {
    auto& generator = Generator();
    if (!generator) generator.emplace(std::random_device{}());
    // Both bounds are inclusive, hence count - 1; count must be at least 1, or the range is
    // invalid.
    return std::uniform_int_distribution<int>(0, count - 1)(*generator);
}

}  // namespace pm::game
