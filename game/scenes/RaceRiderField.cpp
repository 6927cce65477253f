#include "game/scenes/RaceRiderField.h"

namespace pm::game {

LevelField LevelFieldOf(int level) {
    const float step = static_cast<float>(level - 1);
    return {62.0f + 8.0f * step, 72.0f + 9.5f * step, 0.35f + 0.05f * step};
}

}  // namespace pm::game
