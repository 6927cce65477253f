#include "game/race/RaceSeed.h"

#include <optional>
#include <random>

#include "game/effects/EffectRandom.h"
#include "game/race/AISpeedHandler.h"
#include "game/race/RandomAIAnim.h"
#include "game/race/SnowHandler.h"

namespace pm::game {
namespace {

// The seed of the race being built, and whether SeedRace gave it (kept for every race from then on)
// or it was drawn for this race alone.
std::optional<std::uint64_t>& Seed() {
    static std::optional<std::uint64_t> seed;
    return seed;
}
bool& Given() {
    static bool given = false;
    return given;
}

// splitmix64's finaliser: nearby inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t StreamOf(std::uint64_t seed, RaceStream stream, std::uint64_t index) {
    return Mix(Mix(seed ^ Mix(static_cast<std::uint64_t>(stream))) + index);
}

void Apply(std::uint64_t seed) {
    Seed() = seed;
    AISpeedHandler::SeedSpeeds(static_cast<std::uint32_t>(StreamOf(seed, RaceStream::Speeds, 0)));
    SeedEffectRandom(static_cast<std::uint32_t>(StreamOf(seed, RaceStream::Effects, 0)));
    // A fallen rider is thrown from the pose of the trick it was doing: the tricks steer the race.
    RandomAIAnim::SeedTricks(static_cast<std::uint32_t>(StreamOf(seed, RaceStream::Tricks, 0)));
    SnowHandler::SeedSnow(static_cast<std::uint32_t>(StreamOf(seed, RaceStream::Snow, 0)));
}

}  // namespace

void SeedRace(std::uint64_t seed) {
    Given() = true;
    Apply(seed);
}

std::uint64_t BeginRaceSeed() {
    // A given seed starts every race afresh from it, the streams rewound.
    const std::uint64_t seed = Given() && Seed() ? *Seed() : (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    Apply(seed);
    return seed;
}

std::uint64_t RaceStreamSeed(RaceStream stream, std::uint64_t index, std::uint64_t unseeded) {
    return Seed() ? StreamOf(*Seed(), stream, index) : unseeded;
}

}  // namespace pm::game
