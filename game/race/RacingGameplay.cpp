/*
 * Counts the player's laps with a small state machine: ResetWay, MidWay and PostWay take
 * wrongWayCounter through 0, 1 and 2, and IncreaseLap counts only at 2. Finishing computer riders
 * raise scoreRank, which settles win or fail once the player's lap passes totalLaps. A routine
 * that runs while the component is enabled polls the lap text, so the text can trail the count by
 * up to 2 s.
 */
#include "game/race/RacingGameplay.h"

#include <string>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "game/race/RiderStop.h"
#include "packages/vehicle/ComputerDriver.h"
#include "packages/vehicle/NavigationAgent.h"

namespace pm::game {

void RacingGameplay::OnEnabled() { syncUpdater = StartRoutine(SyncLapText()); }

void RacingGameplay::OnDisabled() { StopRoutine(syncUpdater); }

Routine RacingGameplay::SyncLapText() {
    for (;;) {
        if (ui::Text* text = lapText.Get()) text->text = std::to_string(totalLaps) + "/" + std::to_string(lap);
        co_await Wait(2.0);
    }
}

void RacingGameplay::ResetWay() { wrongWayCounter = 0; }

void RacingGameplay::MidWay() {
    if (wrongWayCounter == 0) wrongWayCounter = 1;
}

void RacingGameplay::PostWay() {
    if (wrongWayCounter != 1) return;
    wrongWayCounter = 2;
    once = true;
}

// Clearing `once` keeps a second crossing from counting until PostWay sets it again, which takes
// ResetWay and MidWay first. With totalLaps 2, the first count makes lap 2 and returns; the second
// makes it 3, and a scoreRank of 2 wins with lap put back to 2, while 3 fails.
void RacingGameplay::IncreaseLap() {
    if (wrongWayCounter != 2 || !once) return;
    once = false;
    lap += 1;
    if (lap <= totalLaps) return;
    if (scoreRank > 2) {
        Log::Info("Fail");
    } else {
        lap = totalLaps;
        Log::Info("Win");
    }
}

void RacingGameplay::CountEnemyLap(Object& obj) {
    const auto* driver = obj.GetComponent<vehicle::ComputerDriver>();
    if (!driver || driver->lap != totalLaps) return;
    StartRoutine(StopEnemy(&obj));
    scoreRank += 1;
}

// Holds a Ref across the wait, since the rider may be destroyed within those 2 s.
Routine RacingGameplay::StopEnemy(Ref<Object> rider) {
    co_await Wait(2.0);
    Object* stopped = rider.Get();
    if (!stopped) co_return;
    StopComputerRider(*stopped);
    // Standing past the line, it is in nobody's way: no chassis to ride into, no traffic to pass.
    if (auto* chassis = stopped->GetComponent<BoxCollider>()) GetEngine().Destroy(*chassis);
    if (auto* agent = stopped->GetComponentInChildren<vehicle::NavigationAgent>()) agent->SetEnabled(false);
}

}  // namespace pm::game
