/*
 * Counts down in a coroutine begun at scene start and ends by calling StartAI, which releases the
 * race. The count-down cameras are shown one after another, and the main camera comes on 0.8
 * seconds before the last of them goes off. StartAI is public and can also be called without the
 * count, so it tests each handle and singleton it uses. `Static` points to the instance whose
 * scene start ran last.
 */
#include "game/race/StartRace.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/core/_PlayerPrefs.h"
#include "game/race/AIBikeHandler.h"
#include "game/race/GamePlayScript.h"
#include "game/race/Game_Controller.h"
#include "game/race/PositoningMeshContols.h"
#include "packages/vehicle/ComputerDriver.h"

namespace pm::game {
namespace {

void SetShown(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

StartRace* StartRace::Static = nullptr;

StartRace::~StartRace() {
    // A later instance may have taken the pointer over, so only its current holder clears it.
    if (Static == this) Static = nullptr;
}

void StartRace::OnSceneStart() {
    Static = this;
    SetShown(counter, true);
    // Count reads cameras[0] to cameras[2] without checks, so it must not be started with fewer.
    constexpr size_t kCameras = 3;
    if (cameras.size() < kCameras) {
        Log::Error(fmt::format("StartRace on \"{}\" has {} count-down cameras; it needs {}", GetObject().Name(),
                               cameras.size(), kCameras));
        return;
    }
    StartRoutine(Count());
}

void StartRace::ShowCount(const char* text, float r, float g, float b) {
    if (!counter) return;
    if (auto* label = counter->GetComponent<ui::Text>()) {
        label->text = text;
        label->color = {r, g, b, 1.0f};
    }
}

Routine StartRace::Count() {
    SetShown(cameras[0], true);
    ShowCount("3", 0, 1, 1);
    co_await Wait(2.0);
    SetShown(cameras[0], false);
    SetShown(cameras[1], true);
    ShowCount("2", 0, 1, 0);
    co_await Wait(2.0);
    SetShown(cameras[1], false);
    SetShown(cameras[2], true);
    ShowCount("1", 1, 0, 0);
    co_await Wait(1.2);
    if (Game_Controller::Static) SetShown(Game_Controller::Static->mainCamera, true);
    // 1.2 and 0.8 seconds together give this count the same 2 seconds as the two before it.
    co_await Wait(0.8);
    StartAI();
}

void StartRace::StartAI() {
    SetShown(counter, false);
    // Tested again because a direct call of StartAI has not passed the check in OnSceneStart.
    if (cameras.size() > 2) SetShown(cameras[2], false);
    SetShown(lapsText, true);
    SetShown(positionText, true);
    if (GamePlayScript::Static) {
        GamePlayScript::Static->ColorChangeToOne();
        // The player's controls and the riders' bikes come free here too, as at the end of the
        // cut-scene start: without them nobody could ride.
        SetShown(GamePlayScript::Static->mobileControls, true);
    }
    if (AIBikeHandler::Static) AIBikeHandler::Static->StartAI();
    for (const Ref<Object>& car : aiCars)
        if (car)
            if (auto* driver = car->GetComponent<vehicle::ComputerDriver>()) driver->SetEnabled(true);
    if (PositoningMeshContols::Static) PositoningMeshContols::Static->EnableMesh();
    GetEngine().GetTime().SetTimeScale(_PlayerPrefs::GetCurrentLevelNumber() == 6 ? 1.5f : 1.3f);
}

}  // namespace pm::game
