/*
 * Sets up a race scene in two steps. On creation it publishes itself in Static, switches on the
 * raced level's objects and moves the player to that level's start; at scene start it paints and
 * tunes the bike chosen in GameManager and sets the laps. Changing level stores the number and
 * loads the scene again, so the whole setup runs afresh.
 */
#include "game/race/Game_Controller.h"

#include <string>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Prefs.h"
#include "game/race/RaceLevel.h"
#include "packages/bike/BikePhysics.h"
#include "packages/racepos/RaceLap.h"

namespace pm::game {
namespace {

struct Handling {
    float maxTurn;
    // RaceAutopilot divides the bike's limit of this name by 3.6 for its top speed, as from km/h
    // to m/s: 180 gives 50.
    float LimitForwardSpeed;
};
// What each garage bike rides with, bike 1 first.
constexpr Handling kHandling[] = {{1.1f, 180}, {1.3f, 200}, {1.4f, 220}, {1.5f, 220}};
constexpr int kBikes = static_cast<int>(std::size(kHandling));

bool IsBike(int bike) { return bike >= 1 && bike <= kBikes; }

}  // namespace

Game_Controller* Game_Controller::Static = nullptr;

Game_Controller::~Game_Controller() {
    // Another controller may have registered itself since, so only the current holder clears the
    // pointer.
    if (Static == this) Static = nullptr;
}

void Game_Controller::OnCreated() {
    Static = this;
    SetInitial();
}

void Game_Controller::SetInitial() {
    // An edited store may hold any level; the arrays have twelve.
    if (const int stored = LevelNumber(); !IsRaceLevel(stored))
        Log::Error("Game_Controller: the stored level " + std::to_string(stored) +
                   " is not a level of 1..12; racing level 1");
    const auto at = static_cast<size_t>(RaceLevel() - 1);
    // Nothing here switches the other levels' sets off, so the scene has to keep them inactive.
    if (lPlay[at]) lPlay[at]->SetActive(true);
    if (AIBikesParent[at]) AIBikesParent[at]->SetActive(true);
    if (player && levelPositions[at]) {
        const Transform& start = levelPositions[at]->GetTransform();
        Transform& placed = player->GetTransform();
        // Local values are copied, so the player lands on the marker only where both parents have
        // the same frame.
        placed.SetLocalPosition(start.LocalPosition());
        placed.SetEulerAngles(start.LocalEulerAngles());
    }
}

void Game_Controller::OnSceneStart() {
    GetEngine().Service<Application>()->SetNeverSleep(true);

    const int bike = GameManager::Instance().Bike;
    if (!IsBike(bike)) {
        Log::Error("Game_Controller: Bike " + std::to_string(bike) +
                   " is not a garage bike of 1..4; keeping the scene's bike settings");
    } else {
        // Bike 3 takes the material at index 2 and, below, the handling {1.4, 220}; at() throws if
        // the list is too short for the bike.
        const auto& material = bikeMaterials.at(static_cast<size_t>(bike - 1));
        for (const Ref<MeshRenderer>& part : bikeObjects)
            if (part) part->SetSharedMaterial(material);
        if (rear) {
            auto slots = rear->SharedMaterials();
            if (slots.size() > 2) {
                slots[2] = material;
                rear->SetSharedMaterials(std::move(slots));
            }
        }
        if (auto* physics = player ? player->GetComponent<bike::BikePhysics>() : nullptr) {
            const Handling& handling = kHandling[bike - 1];
            physics->maxTurn = handling.maxTurn;
            physics->LimitForwardSpeed = handling.LimitForwardSpeed;
        }
    }
    SetLapCounter();
}

void Game_Controller::SetLapCounter() {
    auto* lap = player ? player->GetComponent<racepos::RaceLap>() : nullptr;
    if (!lap) return;
    // Levels 1 to 9 match neither branch and keep the lap count already on the component.
    const int level = RaceLevel();
    if (level == 10 || level == 11)
        lap->lastLap = 2;
    else if (level == 12)
        lap->lastLap = 3;
}

void Game_Controller::ChangeLevel(int num) {
    Prefs().SetInt(keys::kLevelConditions, num);
    GetEngine().LoadScene(GetEngine().ActiveScene().BuildIndex());
}

}  // namespace pm::game
