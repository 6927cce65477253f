/*
 * Supplies the built-in patterns and the check that HapticsService::Play makes before it plays
 * one. Each built-in is constructed on first use and kept until the program ends, so the
 * references stay valid.
 */
#include "packages/haptics/Pattern.h"

#include <cmath>
#include <fmt/format.h>

namespace pm::haptics {

const Pattern& MediumImpactPattern() {
    static const Pattern pattern{"MediumImpact", {{0.6f, 35}}};
    return pattern;
}

const Pattern& SuccessPattern() {
    static const Pattern pattern{"Success", {{0.5f, 50}, {0.0f, 70}, {1.0f, 110}}};
    return pattern;
}

const Pattern& FailurePattern() {
    static const Pattern pattern{"Failure", {{0.9f, 90}, {0.0f, 60}, {0.9f, 90}, {0.0f, 60}, {0.7f, 160}}};
    return pattern;
}

// Returns the first problem found, in the order name, pulse count, single pulses, total length.
std::optional<std::string> PatternProblem(const Pattern& pattern) {
    if (pattern.name.empty()) return std::string("it has no name");
    if (pattern.pulses.empty() || pattern.pulses.size() > kMaxPulses)
        return fmt::format("it has {} pulses; a pattern has 1 to {}", pattern.pulses.size(), kMaxPulses);
    // 64 bits wide, so durations near the 32-bit limit cannot wrap round to a total that passes.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < pattern.pulses.size(); ++i) {
        const Pulse& p = pattern.pulses[i];
        // NaN is neither below 0 nor above 1, so it needs the finite test. Messages count pulses
        // from 1.
        if (!std::isfinite(p.strength) || p.strength < 0 || p.strength > 1)
            return fmt::format("pulse {} has strength {}, outside 0 to 1", i + 1, p.strength);
        if (p.durationMs == 0) return fmt::format("pulse {} lasts 0 ms", i + 1);
        total += p.durationMs;
    }
    if (total > kMaxPatternMs) return fmt::format("it lasts {} ms, more than {}", total, kMaxPatternMs);
    return std::nullopt;
}

}  // namespace pm::haptics
