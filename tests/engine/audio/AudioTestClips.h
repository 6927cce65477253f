#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pm::testing {

// A sine of `hz` lasting `seconds`, in the mixer's format; whole cycles make it loop cleanly.
inline std::shared_ptr<const AudioClip> Tone(const AudioFormat& format, double hz, double seconds, float amp = 0.25f) {
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * format.frequency)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amp * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / format.frequency));
    return AudioClip::FromMono("tone " + std::to_string(static_cast<int>(hz)), s, format);
}

}  // namespace pm::testing
