#include "game/scenes/RaceRiderField.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace pm::game {
namespace {

// Measured with the balance report (the autopilot at an average skill on the first garage bike,
// several seeds a level) and set so that its chance of winning falls level by level, each track's
// own pace taken into account. Skill stays at or below 0.65: a field pushed harder than that runs
// wide in the fast bends, and a rider that keeps falling off the road is no rival, only noise.
// clang-format off
constexpr std::array<LevelField, tracks::kLevelCount> kDirt = {{
    // lowest, highest top speed (km/h), skill
    {  66.0f,   76.5f, 0.54f},  // 1
    {  70.5f,   82.5f, 0.43f},  // 2
    {  58.5f,   68.0f, 0.04f},  // 3
    {  73.5f,   86.0f, 0.04f},  // 4
    {  70.5f,   82.5f, 0.04f},  // 5
    {  89.5f,  105.0f, 0.18f},  // 6
    { 107.5f,  126.0f, 0.57f},  // 7
    { 120.5f,  141.5f, 0.65f},  // 8
    { 121.5f,  142.5f, 0.62f},  // 9
    { 154.0f,  181.0f, 0.65f},  // 10
    { 106.5f,  125.0f, 0.04f},  // 11
    { 136.5f,  160.5f, 0.57f},  // 12
}};
constexpr std::array<LevelField, tracks::kLevelCount> kSnow = {{
    {  55.0f,   63.5f, 0.10f},  // 1
    {  66.5f,   77.5f, 0.23f},  // 2
    {  66.0f,   77.0f, 0.04f},  // 3
    {  77.5f,   90.5f, 0.17f},  // 4
    {  75.0f,   87.5f, 0.04f},  // 5
    {  80.5f,   94.0f, 0.04f},  // 6
    {  82.5f,   97.0f, 0.04f},  // 7
    {  91.5f,  107.5f, 0.04f},  // 8
    { 102.5f,  120.5f, 0.08f},  // 9
    { 100.5f,  118.0f, 0.04f},  // 10
    { 106.5f,  125.0f, 0.04f},  // 11
    { 112.5f,  132.5f, 0.04f},  // 12
}};
// clang-format on

}  // namespace

LevelField LevelFieldOf(tracks::TrackMode mode, int level) {
    if (level < 1 || level > tracks::kLevelCount)
        throw std::out_of_range(fmt::format("Rider field of level {} does not exist: levels are 1..{}", level, tracks::kLevelCount));
    return (mode == tracks::TrackMode::Snow ? kSnow : kDirt)[static_cast<size_t>(level - 1)];
}

}  // namespace pm::game
