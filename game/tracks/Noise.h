#pragma once
#include <cstdint>

namespace pm::tracks {

// Smooth value noise in [-1, 1] on an integer lattice, quintic-interpolated so that slopes are
// continuous. With period > 0 the lattice wraps every `period` cells in both axes, for tiling textures.
double ValueNoise(std::uint64_t seed, double x, double y, int period = 0);

// Octaves of value noise, each twice the frequency and half the amplitude; normalised to [-1, 1].
// A period (in cells of the first octave) keeps every octave tiling.
double FractalNoise(std::uint64_t seed, double x, double y, int octaves, int period = 0);

}  // namespace pm::tracks
