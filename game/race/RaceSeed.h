#pragma once
#include <cstdint>

namespace pm::game {

// The setting of the seed every race rides on; 0 draws a fresh one for each race.
inline constexpr const char* kRaceSeedKey = "race.seed";

// The consumers of a race's randomness, each with a stream of its own, so that a new consumer or a
// change in how many draws one makes never shifts the others.
// New consumers go at the end: a stream's number is part of its seed.
enum class RaceStream : std::uint64_t { Speeds = 1, Effects, Riders, Autopilot, Tricks, Snow };

// Seeds every random draw of the races built from now on from one race seed: the computer riders'
// top speeds and tricks, the snowfall, the scene's random picks (cameras, skies, liveries) and the
// drivers' own streams.
void SeedRace(std::uint64_t seed);

// Called as a race scene starts to build: the race runs on the seed SeedRace gave, or, where none was
// given (a race in the window), on a fresh one drawn now, so that every race can be kept as a replay.
// Returns the race's seed.
std::uint64_t BeginRaceSeed();

// The seed of consumer `index` of `stream` in a seeded race; before any SeedRace, `unseeded`.
std::uint64_t RaceStreamSeed(RaceStream stream, std::uint64_t index, std::uint64_t unseeded);

}  // namespace pm::game
