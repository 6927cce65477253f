/*
 * Handles a rider's finish: it plays the names sound, adds the rider to the finishing list, then
 * splits by tag. A computer rider is stopped after two seconds; the player loses the touch
 * controls and gets the winning or losing result from FinishLine. The caller must write
 * playerFinalPosition first, since the result is chosen from it.
 */
#include "game/race/PlayerBehaviour.h"

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/object/Object.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/race/FinishLine.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Game_Controller.h"
#include "game/race/RiderStop.h"

namespace pm::game {

void PlayerBehaviour::RaceCompleted() {
    if (GameManager::Instance().isSound && SoundController::Static)
        if (AudioSource* names = SoundController::Static->riderNames.Get()) names->Play();
    // The order of these calls is the ranking shown: the first name pushed fills the first line in
    // PositonHandler.
    if (Game_Controller::Static)
        Game_Controller::Static->racePositionNames.push_back(playerName);
    else
        Log::Error(fmt::format("race: \"{}\" finished with no Game_Controller in the scene to list it", playerName));

    if (GetObject().Tag() != "Player") {
        StartRoutine(StopAfterFinish());
        return;
    }
    if (GamePlayScript* script = GamePlayScript::Static) {
        if (Object* controls = script->mobileControls.Get()) controls->SetActive(false);
        if (Object* blocker = script->zeroAlpha.Get()) blocker->SetActive(true);
    }
    FinishLine* finish = FinishLine::Static;
    if (!finish) {
        Log::Error("race: the player finished with no FinishLine in the scene to play the result");
        return;
    }
    if (playerFinalPosition == 1)
        finish->Winner();
    else
        finish->Loser();
}

Routine PlayerBehaviour::StopAfterFinish() {
    co_await Wait(2.0);
    StopComputerRider(GetObject());
}

}  // namespace pm::game
