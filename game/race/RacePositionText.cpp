/*
 * Each late update turns the rider's zero-based racePosition into a one-based place: 1 among six
 * standings reads POS 2/6. A missing reference leaves the text alone.
 */
#include "game/race/RacePositionText.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"

namespace pm::game {

std::string RacePositionText::Format(int place, int riders) { return fmt::format("POS {}/{}", place, riders); }

void RacePositionText::LateUpdate() {
    if (!rider || !text || !rider->OnTrack() || !rider->track) return;
    text->text = Format(rider->racePosition + 1, static_cast<int>(rider->track->Standings().size()));
}

}  // namespace pm::game
