#include "packages/haptics/HapticOutput.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace pm::haptics {

GamepadRumbleOutput::GamepadRumbleOutput(RumbleFn rumble) : rumble_(std::move(rumble)) {}

void GamepadRumbleOutput::Begin(const Pattern& pattern) {
    pattern_ = pattern.name;
    rumbling_ = true;
    fellBack_ = false;
}

void GamepadRumbleOutput::Play(const Pulse& pulse) {
    if (fellBack_) return;
    auto level = static_cast<std::uint16_t>(std::lround(pulse.strength * 65535.0f));
    if (rumble_ && rumble_(level, level, pulse.durationMs)) return;
    // The gamepad went away (or never was): say what would have been felt, once per pattern.
    rumbling_ = false;
    fellBack_ = true;
    Log::Info("haptics: " + pattern_ + " (no gamepad connected)");
}

void GamepadRumbleOutput::Stop() {
    if (rumbling_ && rumble_) rumble_(0, 0, 0);
    rumbling_ = false;
}

}  // namespace pm::haptics
