/*
 * Runs the finish as timed routines. Winner and Loser record the outcome in GameManager and start
 * a sequence that takes the bike from the player, brakes it by raising its drag and, after about
 * 3.4 seconds of waits, hands over to GamePlayScript. The bike is looked up through
 * Game_Controller at each step, so a step without one does nothing.
 */
#include "game/race/FinishLine.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/SoundController.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Game_Controller.h"
#include "game/race/ScreenShotHandler.h"
#include "packages/bike/BikePhysics.h"

namespace pm::game {

FinishLine* FinishLine::Static = nullptr;

namespace {

Object* PlayerBike() { return Game_Controller::Static ? Game_Controller::Static->player.Get() : nullptr; }

void Show(const Ref<Object>& object, bool shown) {
    if (Object* o = object.Get()) o->SetActive(shown);
}

}  // namespace

FinishLine::~FinishLine() {
    // Another FinishLine may have taken the pointer since, and it must not be cleared then.
    if (Static == this) Static = nullptr;
}

void FinishLine::OnSceneStart() { Static = this; }

void FinishLine::Winner() {
    Show(fire, true);
    GameManager::Instance().win = true;
    StartRoutine(WinSequence());
}

void FinishLine::Loser() {
    // LevelFail shows its panel only while win is false, so a value left from an earlier win has
    // to go.
    GameManager::Instance().win = false;
    StartRoutine(LoseSequence());
}

void FinishLine::ShowConfetti(size_t index) {
    if (index < confetties.size()) Show(confetties[index], true);
}

void FinishLine::TakeControlFromPlayer() {
    if (Object* bike = PlayerBike())
        if (auto* physics = bike->GetComponent<bike::BikePhysics>()) physics->activeControl = false;
}

void FinishLine::SetPlayerDrag(float drag) {
    if (Object* bike = PlayerBike())
        if (auto* body = bike->GetComponent<Rigidbody>()) body->SetDrag(drag);
}

Routine FinishLine::WinSequence() {
    if (GameManager::Instance().isSound && SoundController::Static)
        if (AudioSource* sound = SoundController::Static->finishLine.Get()) sound->Play();
    co_await Wait(0.1);
    ShowConfetti(0);
    co_await Wait(0.1);
    ShowConfetti(1);
    TakeControlFromPlayer();
    co_await Wait(0.1);
    ShowConfetti(2);
    // The drag goes up in two steps, 4 and then 8 a tenth of a second later, so the bike slows
    // progressively.
    SetPlayerDrag(4);
    co_await Wait(0.1);
    ShowConfetti(3);
    SetPlayerDrag(8);
    co_await Wait(1.0);
    // The rider is swapped for the dummy before the photo, with a second between the two.
    if (Game_Controller* controller = Game_Controller::Static; controller && controller->biker) {
        Show(controller->biker, false);
        Show(controller->dummyBiker, true);
    }
    co_await Wait(1.0);
    // A missing photo handler costs only the photo: the sequence still goes on to the result.
    if (ScreenShotHandler::Static)
        ScreenShotHandler::Static->TakeScreeShot();
    else
        Log::Error("race: no ScreenShotHandler in the scene to take the result photo");
    co_await Wait(1.0);
    GamePlayScript* script = GamePlayScript::Static;
    if (!script) {
        Log::Error("race: the race was won with no GamePlayScript in the scene to show the result");
        co_return;
    }
    Show(script->popups[6], true);
    script->LevelWin();
}

Routine FinishLine::LoseSequence() {
    co_await Wait(0.2);
    TakeControlFromPlayer();
    co_await Wait(0.1);
    SetPlayerDrag(4);
    co_await Wait(0.1);
    SetPlayerDrag(8);
    co_await Wait(1.0);
    co_await Wait(2.0);
    if (!GamePlayScript::Static) {
        Log::Error("race: the race was lost with no GamePlayScript in the scene to show the result");
        co_return;
    }
    GamePlayScript::Static->LevelFail();
}

}  // namespace pm::game
