/*
 * Samples the keyboard and the connected gamepads each frame and passes them to the driving
 * buttons as two separate pressers, so neither device overwrites the other's state.
 */
#include "game/race/DrivingKeys.h"

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"

namespace pm::game {

using Presser = Controller_bike_yul::Presser;

void DrivingKeys::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (!input) return;
    const auto key = [input](Key a, Key b) { return input->KeyHeld(a) || input->KeyHeld(b); };
    controls.Hold(Presser::Keyboard, key(Key::Up, Key::W), key(Key::Down, Key::S), key(Key::Left, Key::A),
                  key(Key::Right, Key::D));

    // The flags are OR-ed over the pads, so one pad can give gas while another steers. With no pad
    // connected they stay false, which releases whatever the gamepad presser held.
    bool gas = false, brake = false, left = false, right = false;
    for (int pad : input->ConnectedGamepads()) {
        const auto axis = [&](GamepadAxis a) { return input->GamepadAxisValue(pad, a); };
        const auto button = [&](GamepadButton b) { return input->GamepadButtonHeld(pad, b); };
        gas = gas || axis(GamepadAxis::RightTrigger) > kTriggerPressed || button(GamepadButton::A);
        brake = brake || axis(GamepadAxis::LeftTrigger) > kTriggerPressed || button(GamepadButton::X);
        left = left || axis(GamepadAxis::LeftX) < -kStickPressed || button(GamepadButton::DpadLeft);
        right = right || axis(GamepadAxis::LeftX) > kStickPressed || button(GamepadButton::DpadRight);
    }
    controls.Hold(Presser::Gamepad, gas, brake, left, right);
}

// Lets go for both pressers, since a key held at this moment would otherwise leave its button
// held.
void DrivingKeys::OnDisabled() {
    controls.Hold(Presser::Keyboard, false, false, false, false);
    controls.Hold(Presser::Gamepad, false, false, false, false);
}

}  // namespace pm::game
