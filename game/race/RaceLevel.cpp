/*
 * Picks one of two stored level keys by the shared Mode, and falls back to level 1 when the number
 * fails IsRaceLevel.
 */
#include "game/race/RaceLevel.h"

#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"

namespace pm::game {

int LevelNumber() {
    const bool dirt = GameManager::Instance().Mode == 1;
    return Prefs().GetInt(dirt ? keys::kLevelConditions : keys::kLevelConditionsSnow);
}

int RaceLevel() {
    const int level = LevelNumber();
    return IsRaceLevel(level) ? level : 1;
}

}  // namespace pm::game
