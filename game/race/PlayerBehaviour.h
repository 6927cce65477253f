#pragma once
#include <cstdint>
#include <string>

#include "engine/object/Behaviour.h"

namespace pm::game {

// A rider of the race, the player or a computer rider: its name, and what happens when it finishes.
class PlayerBehaviour : public Behaviour {
public:
    std::string playerName;               // set in the scene
    std::int32_t playerFinalPosition = 0;  // 1-based, written just before RaceCompleted

    // Called by the finishing hook of the rider's lap component.
    void RaceCompleted();

private:
    // A computer rider rides on for a moment past the line, then stops.
    Routine StopAfterFinish();
};

}  // namespace pm::game
