#pragma once
#include <cstdint>
#include <optional>
#include <random>

namespace pm::game {

// One stream of random draws for one kind of race behaviour (riders' tricks, snowfall), so that
// draws added to one never shift another's. Seeded from the system at its first draw unless seeded
// before, so that a test can repeat a run.
class RaceRandom {
public:
    void Seed(std::uint32_t seed) { generator_.emplace(seed); }
    // Both ends included; bounds given the other way round mean the range between them.
    int Range(int low, int high);
    float Range(float low, float high);

private:
    std::mt19937& Generator();
    std::optional<std::mt19937> generator_;
};

}  // namespace pm::game
