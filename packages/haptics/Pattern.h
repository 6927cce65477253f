#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pm::haptics {

// One step of a pattern: the motor at `strength` (0 to 1; 0 is a pause) for `durationMs`.
struct Pulse {
    float strength = 0;
    std::uint32_t durationMs = 0;
    bool operator==(const Pulse&) const = default;
};

struct Pattern {
    std::string name;
    std::vector<Pulse> pulses;
};

inline constexpr std::size_t kMaxPulses = 32;
inline constexpr std::uint32_t kMaxPatternMs = 5000;

// A single firm tap, for buttons and toggles.
const Pattern& MediumImpactPattern();
// Two rising taps.
const Pattern& SuccessPattern();
// Three heavy beats, the last one longer.
const Pattern& FailurePattern();

// Why a pattern cannot be played, or nothing when it can.
std::optional<std::string> PatternProblem(const Pattern& pattern);

}  // namespace pm::haptics
