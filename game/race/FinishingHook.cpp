/*
 * Sets the callback that passes a finished lap's place to the rider on its object.
 */
#include "game/race/FinishingHook.h"

#include "engine/object/Object.h"
#include "game/race/PlayerBehaviour.h"
#include "packages/racepos/RaceLap.h"

namespace pm::game {

void HookFinish(racepos::RaceLap& lap) {
    lap.onFinished = [](racepos::RaceLap& finished) {
        PlayerBehaviour* rider = finished.GetObject().GetComponent<PlayerBehaviour>();
        if (!rider) return;
        // The position counts from 0, and is stored before RaceCompleted runs.
        rider->playerFinalPosition = finished.finishedRacePosition + 1;
        rider->RaceCompleted();
    };
}

}  // namespace pm::game
