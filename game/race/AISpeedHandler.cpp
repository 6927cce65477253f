#include "game/race/AISpeedHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "engine/object/Object.h"
#include "packages/vehicle/ComputerDriver.h"

namespace pm::game {
namespace {

std::optional<std::mt19937>& Speeds() {
    static std::optional<std::mt19937> generator;
    return generator;
}

std::mt19937& SpeedRandom() {
    auto& generator = Speeds();
    if (!generator) generator.emplace(std::random_device{}());
    return *generator;
}

}  // namespace

void AISpeedHandler::SeedSpeeds(std::uint32_t seed) { Speeds().emplace(seed); }

void AISpeedHandler::OnSceneStart() {
    if (!aiController) aiController = GetObject().GetComponent<vehicle::ComputerDriver>();
    if (!aiController) return;
    // Bounds given the other way round still mean the range between them.
    const auto [low, high] = std::minmax(minimumSpeed, maximumSpeed);
    // The distribution leaves out its upper end; the step past it lets a draw land on maximumSpeed.
    std::uniform_real_distribution<float> draw(low, std::nextafter(high, std::numeric_limits<float>::infinity()));
    aiController->maximumSpeed = std::min(draw(SpeedRandom()), high);
}

}  // namespace pm::game
