/*
 * Makes repeatable noise by hashing lattice corners with the seed and blending the four around a
 * point; FractalNoise sums such layers, giving each its own derived seed.
 */
#include "game/tracks/Noise.h"

#include <cmath>

#include "game/tracks/Random.h"

namespace pm::tracks {

namespace {

int Wrap(int i, int period) {
    if (period <= 0) return i;
    const int m = i % period;
    // C++ remainders follow the dividend's sign: with period 4, -1 gives -1 and is lifted to 3.
    return m < 0 ? m + period : m;
}

double Lattice(std::uint64_t seed, int x, int y) {
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
                              static_cast<std::uint32_t>(y);
    // The top 53 bits fit a double exactly; scaling gives [0, 2), then the shift [-1, 1).
    return static_cast<double>(MixSeed(seed, key) >> 11) * 0x1.0p-52 - 1.0;
}

double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

double ValueNoise(std::uint64_t seed, double x, double y, int period) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const double tx = Fade(x - fx), ty = Fade(y - fy);
    // Wrapping both corners joins the last cell to column 0.
    const int xa = Wrap(x0, period), xb = Wrap(x0 + 1, period);
    const int ya = Wrap(y0, period), yb = Wrap(y0 + 1, period);
    const double a = Lattice(seed, xa, ya), b = Lattice(seed, xb, ya);
    const double c = Lattice(seed, xa, yb), d = Lattice(seed, xb, yb);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double FractalNoise(std::uint64_t seed, double x, double y, int octaves, int period) {
    double sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        // The period grows with the frequency: 4 cells become 16 in the third octave.
        sum += amplitude * ValueNoise(MixSeed(seed, static_cast<std::uint64_t>(i)), x * frequency, y * frequency,
                                      period > 0 ? period * static_cast<int>(frequency) : 0);
        total += amplitude;
        amplitude *= 0.5;
        frequency *= 2;
    }
    // Needs at least one octave, or this is 0 / 0.
    return sum / total;
}

}  // namespace pm::tracks
