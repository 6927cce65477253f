#include "game/race/RaceRandom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pm::game {

std::mt19937& RaceRandom::Generator() {
    if (!generator_) generator_.emplace(std::random_device{}());
    return *generator_;
}

int RaceRandom::Range(int low, int high) {
    const auto [from, to] = std::minmax(low, high);
    return std::uniform_int_distribution<int>(from, to)(Generator());
}

float RaceRandom::Range(float low, float high) {
    const auto [from, to] = std::minmax(low, high);
    // The distribution leaves out its upper end; the step past it lets a draw land on `to`.
    std::uniform_real_distribution<float> draw(from, std::nextafter(to, std::numeric_limits<float>::infinity()));
    return std::min(draw(Generator()), to);
}

}  // namespace pm::game
