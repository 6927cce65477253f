#pragma once
#include "engine/object/Behaviour.h"
#include "game/race/DrivingControls.h"

namespace pm::game {

// The keyboard and gamepads press the driving buttons, as fingers do: arrows or WASD; on a gamepad
// the right trigger or A for gas, the left trigger or X for the brake, the left stick or the pad to
// steer. So the buttons' rise and fall apply to every device.
class DrivingKeys final : public Behaviour {
public:
    DrivingControls controls;

    static constexpr float kTriggerPressed = 0.3f;  // a trigger pulled past this holds its button
    static constexpr float kStickPressed = 0.4f;    // the stick pushed past this steers

protected:
    void Update() override;
    void OnDisabled() override;
};

}  // namespace pm::game
