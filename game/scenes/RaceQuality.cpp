#include "game/scenes/RaceQuality.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace pm::game {
namespace {

// Phones with little memory (levels 0 and 1) see the road and its near side; the fog hides where
// the scenery ends. Shadows start where the engine's presets give them a shadow map; the effects'
// budget stays under the engine's particle budget of the level.
constexpr std::array<RaceQuality, 6> kRaceQuality{{
    {250, false, 100, 0.25f},
    {320, false, 200, 0.4f},
    {400, true, 400, 0.6f},
    {500, true, 800, 0.8f},
    {650, true, 1500, 1.0f},
    {800, true, 3000, 1.0f},
}};

}  // namespace

const RaceQuality& RaceQualityFor(int qualityLevel) {
    if (qualityLevel < 0 || qualityLevel >= static_cast<int>(kRaceQuality.size()))
        throw std::out_of_range(fmt::format("Quality level {} has no race settings; levels are 0 to 5", qualityLevel));
    return kRaceQuality[static_cast<size_t>(qualityLevel)];
}

}  // namespace pm::game
