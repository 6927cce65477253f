/*
 * Counts GameManager::timeCounter down and shows it on screen. OnSceneStart loads the seconds
 * allowed for the current level, and Update subtracts the frame time while startTime is set.
 * Static points to the latest instance created.
 */
#include "game/menus/TimeHandler.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/_PlayerPrefs.h"

namespace pm::game {

TimeHandler* TimeHandler::Static = nullptr;

float TimeHandler::TimeForLevel(int level) const {
    if (levelsTime.empty()) return GameManager::Instance().timeCounter;
    // With three entries, level 0 gives index 0, level 2 index 1 and level 9 index 2. The empty
    // check must come first, or the upper bound would be -1, below the lower.
    const size_t index = static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(levelsTime.size()) - 1));
    return levelsTime[index];
}

std::string TimeHandler::Format(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    // Both parts round down: 125.7 seconds gives "02:05".
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    return fmt::format("{:02}:{:02}", minutes, rest);
}

void TimeHandler::OnCreated() { Static = this; }

void TimeHandler::OnDestroyed() {
    // An older instance destroyed late must not clear the pointer to a newer one.
    if (Static == this) Static = nullptr;
}

void TimeHandler::OnSceneStart() {
    timeover = false;
    if (levelsTime.empty())
        Log::Error(fmt::format("TimeHandler on \"{}\" has no level times; the timer keeps {} s",
                               GetObject().Name(), GameManager::Instance().timeCounter));
    // The dirt level key serves both modes.
    GameManager::Instance().timeCounter = TimeForLevel(_PlayerPrefs::GetCurrentLevelNumber());
}

void TimeHandler::Update() {
    GameManager& gm = GameManager::Instance();
    // Ends below 1 rather than at 0 because Format rounds down: 0.9 already shows "00:00". The
    // timeover flag makes this happen once.
    if (gm.timeCounter < 1 && !timeover) {
        startTime = false;
        timeover = true;
    }
    if (!startTime) return;
    gm.timeCounter -= GetEngine().GetTime().DeltaTime();
    if (timer) timer->text = Format(gm.timeCounter);
}

}  // namespace pm::game
