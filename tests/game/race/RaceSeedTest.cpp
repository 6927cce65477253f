// The race's seed: a race built with no seed given draws a fresh one of its own each time (so that a
// race in the window can be kept as a replay), and a given seed starts every race afresh from it.
#include <gtest/gtest.h>

#include "game/race/RaceSeed.h"

namespace pm::game {
namespace {

TEST(RaceSeed, EachRaceDrawsItsOwnUnlessOneIsGivenWhichEveryRaceThenStartsFrom) {
    const std::uint64_t first = BeginRaceSeed();
    const std::uint64_t second = BeginRaceSeed();
    EXPECT_NE(first, second);
    EXPECT_EQ(RaceStreamSeed(RaceStream::Riders, 0, 7), RaceStreamSeed(RaceStream::Riders, 0, 8))
        << "a drawn seed seeds the streams";

    SeedRace(42);
    EXPECT_EQ(BeginRaceSeed(), 42u);
    const std::uint64_t riders = RaceStreamSeed(RaceStream::Riders, 3, 0);
    EXPECT_EQ(BeginRaceSeed(), 42u);
    EXPECT_EQ(RaceStreamSeed(RaceStream::Riders, 3, 0), riders);
}

}  // namespace
}  // namespace pm::game
