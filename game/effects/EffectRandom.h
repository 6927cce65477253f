#pragma once
#include <cstdint>

namespace pm::game {

// The random picks of the scene props (a sky, a livery): uniform over 0 .. count - 1. Seeded from
// the system at the first pick unless seeded before, so a test can repeat a run.
int RandomIndex(int count);
void SeedEffectRandom(uint32_t seed);

}  // namespace pm::game
