#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "packages/racepos/RacePosition.h"

namespace pm::racepos {

// The end of a rider's race. When its rider completes lap `lastLap` with the end switched on, the
// track marks it finished, records its race position at that instant and runs the finishing hook
// once.
class RaceLap final : public Behaviour {
public:
    // The lap on which crossing the line finishes the rider: the number of laps of the race.
    std::int32_t lastLap = 3;
    // Set (with finishedRacePosition) just before the finishing hook runs.
    bool hasFinished = false;
    // The race position at the finish, 0-based; -1 until then.
    std::int32_t finishedRacePosition = -1;
    // The rider's position component; when empty at scene start, the one on this object.
    Ref<RacePosition> position;
    // Off, the rider rides on lap after lap and never finishes.
    bool finishEnabled = true;
    // Runs once, when the rider finishes.
    std::function<void(RaceLap&)> onFinished;

protected:
    void OnSceneStart() override;
};

}  // namespace pm::racepos
