/*
 * Passes one device's held states on to the four shared buttons, and reports whether all four can
 * be pressed.
 */
#include "game/race/DrivingControls.h"

namespace pm::game {

void DrivingControls::Hold(Controller_bike_yul::Presser presser, bool gasHeld, bool brakeHeld, bool leftHeld,
                           bool rightHeld) const {
    const auto hold = [presser](const Ref<Controller_bike_yul>& button, bool held) {
        // A missing, inactive or disabled button is skipped, so neither a press nor a release
        // reaches it.
        if (Controller_bike_yul* b = button.Get(); b && b->IsActiveAndEnabled()) b->Hold(presser, held);
    };
    hold(gas, gasHeld);
    hold(brake, brakeHeld);
    hold(left, leftHeld);
    hold(right, rightHeld);
}

bool DrivingControls::Live() const {
    for (const Ref<Controller_bike_yul>* button : {&gas, &brake, &left, &right})
        if (!button->Get() || !button->Get()->IsActiveAndEnabled()) return false;
    return true;
}

}  // namespace pm::game
