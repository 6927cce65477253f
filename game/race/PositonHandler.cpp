/*
 * Copies the finishers' names from Game_Controller into the text lines each frame until the list
 * freezes.
 */
#include "game/race/PositonHandler.h"

#include "engine/ui/Text.h"
#include "game/race/Game_Controller.h"

namespace pm::game {

void PositonHandler::OnSceneStart() {
    allReached = false;
    isStopCount = false;
}

void PositonHandler::Update() {
    if (isStopCount || !Game_Controller::Static) return;
    const std::vector<std::string>& names = Game_Controller::Static->racePositionNames;
    // allReached lets only one freeze routine start; during its one-second wait the copying below
    // goes on, so the sixth name still gets shown.
    if (names.size() >= static_cast<size_t>(kRiders) && !allReached) {
        allReached = true;
        StartRoutine(FreezeSoon());
    }
    for (size_t i = 0; i < names.size() && i < positionsText.size(); ++i)
        if (ui::Text* line = positionsText[i].Get()) line->text = names[i];
}

Routine PositonHandler::FreezeSoon() {
    co_await Wait(1.0);
    isStopCount = true;
}

}  // namespace pm::game
