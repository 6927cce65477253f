#include "game/scenes/RaceRiderField.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace pm::game {
namespace {

// Measured with the balance report (the autopilot at an average skill on the first garage bike,
// several seeds a level) and set so that its chance of winning falls level by level, each track's
// own pace taken into account. Skill stays at or below 0.65: a field pushed harder than that runs
// wide in the fast bends, and a rider that keeps falling off the road is no rival, only noise. On
// most later levels the bends, not the top speed, set the field's pace (a rider that keeps every lap
// it rides is quicker than one that lost laps off the road): those fields ride near the lowest skill.
// clang-format off
constexpr std::array<LevelField, tracks::kLevelCount> kDirt = {{
    // lowest, highest top speed (km/h), skill
    {  65.5f,   76.0f, 0.54f},  // 1
    {  70.5f,   82.5f, 0.43f},  // 2
    {  63.5f,   73.5f, 0.04f},  // 3
    {  77.0f,   90.0f, 0.04f},  // 4
    {  65.0f,   76.5f, 0.04f},  // 5
    {  90.0f,  105.5f, 0.18f},  // 6
    { 100.5f,  118.0f, 0.10f},  // 7
    { 117.5f,  138.5f, 0.19f},  // 8
    { 110.5f,  129.5f, 0.04f},  // 9
    { 135.0f,  158.5f, 0.04f},  // 10
    { 103.0f,  121.0f, 0.20f},  // 11
    { 122.5f,  143.5f, 0.25f},  // 12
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
