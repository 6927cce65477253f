#pragma once
#include "engine/object/Handle.h"
#include "game/race/Controller_bike_yul.h"

namespace pm::game {

// The four driving buttons of a race, which every device presses.
struct DrivingControls {
    Ref<Controller_bike_yul> gas, brake, left, right;

    // Holds or lets go of each button for `presser`: gas, brake, left, right in that order.
    void Hold(Controller_bike_yul::Presser presser, bool gasHeld, bool brakeHeld, bool leftHeld, bool rightHeld) const;
    // True while every button is on an active object and enabled: the bike takes input.
    bool Live() const;
};

}  // namespace pm::game
