/*
 * Links a rider's finish rule to its position component at scene start; RacePosition::CrossedLine
 * reads that link, and without it no lap counts as the rider's last.
 */
#include "packages/racepos/RaceLap.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/platform/Log.h"

namespace pm::racepos {

void RaceLap::OnSceneStart() {
    if (!position) position = GetObject().GetComponent<RacePosition>();
    if (RacePosition* rider = position.Get())
        rider->lap_ = this;
    else
        Log::Error(fmt::format("racepos: the lap component of \"{}\" has no position component: link one, or add a "
                               "RacePosition to its object",
                               GetObject().Name()));
}

}  // namespace pm::racepos
