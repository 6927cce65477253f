#pragma once

namespace pm::racepos {
class RaceLap;
}

namespace pm::game {

// Makes the rider of `lap` report its finish to the game: when it completes its last lap, the
// PlayerBehaviour on its object gets its place (1 for the winner) and RaceCompleted.
void HookFinish(racepos::RaceLap& lap);

}  // namespace pm::game
