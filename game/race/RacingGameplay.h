#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Routine.h"

namespace pm {
class Object;
namespace ui {
class Text;
}
}  // namespace pm

namespace pm::game {

// The player's lap counter, driven by the checkpoint gates (LapCheckpoint): a lap counts only when
// the middle and then the end checkpoint were passed since the last reset. It also counts the
// computer riders that complete the race, and stops them.
class RacingGameplay : public Behaviour {
public:
    RoutineHandle syncUpdater;   // the lap text's refresher
    Ref<ui::Text> lapText;       // set in the scene
    bool once = false;           // a lap may be counted
    std::int32_t wrongWayCounter = 0;  // this lap: 0 no checkpoint, 1 the middle passed, 2 the end passed
    std::int32_t lap = 1;
    std::int32_t totalLaps = 2;
    std::int32_t scoreRank = 1;  // 1 + the computer riders that have finished

    void ResetWay();
    void MidWay();
    void PostWay();
    void IncreaseLap();
    // A computer rider crossed the line: on its last lap it has finished, and stops 2 s later.
    void CountEnemyLap(Object& obj);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine SyncLapText();
    Routine StopEnemy(Ref<Object> rider);
};

}  // namespace pm::game
