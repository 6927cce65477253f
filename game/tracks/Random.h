#pragma once
#include <cstdint>

namespace pm::tracks {

// SplitMix64: the same sequence on every platform and compiler, which the standard distributions do
// not promise. Tracks are content: a level must be the same track everywhere, forever.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1), from the top 53 bits.
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // lo..hi, both included.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }

private:
    std::uint64_t state_;
};

// One stream per consumer, so that a change in how props are placed never moves a corner.
enum class Stream : std::uint64_t { Layout = 1, Profile, Terrain, Props, Texture };

inline std::uint64_t MixSeed(std::uint64_t seed, std::uint64_t salt) {
    Rng rng(seed ^ (salt * 0xD1B54A32D192ED03ull));
    rng.Next();
    return rng.Next();
}
inline std::uint64_t StreamSeed(std::uint64_t seed, Stream stream) {
    return MixSeed(seed, static_cast<std::uint64_t>(stream));
}

}  // namespace pm::tracks
