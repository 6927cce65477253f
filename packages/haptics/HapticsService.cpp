/*
 * Plays one pattern at a time against a microsecond clock, sending pulses to the output as they
 * fall due. Play checks and stores the pattern, then runs Update so that the first pulse goes out
 * at once; the rest wait for later Update calls. Start times are chained from the planned ones, so
 * late frames do not add up.
 */
#include "packages/haptics/HapticsService.h"

#include <fmt/format.h>
#include <stdexcept>

#include "engine/platform/Log.h"

namespace pm::haptics {

HapticsService::HapticsService(std::function<std::int64_t()> clockMicros, std::unique_ptr<HapticOutput> output)
    : clock_(std::move(clockMicros)), output_(std::move(output)) {
    if (!clock_) throw std::invalid_argument("haptics: no clock; pass the engine's real-time clock");
    if (!output_) throw std::invalid_argument("haptics: no output; pass a GamepadRumbleOutput or a RecorderOutput");
}

bool HapticsService::Play(const Pattern& pattern) {
    if (auto problem = PatternProblem(pattern)) {
        Log::Error(fmt::format("haptics: pattern \"{}\" refused: {}", pattern.name, *problem));
        return false;
    }
    const std::int64_t now = clock_();
    // Must come before current_ and the times are overwritten, since Playing judges the old
    // pattern by them.
    if (Playing()) output_->Stop();
    current_ = pattern;
    next_ = 0;
    nextStartsAt_ = now;
    endsAt_ = now;
    for (const Pulse& p : pattern.pulses) endsAt_ += std::int64_t{p.durationMs} * 1000;
    output_->Begin(current_);
    Update();
    return true;
}

void HapticsService::Update() {
    const std::int64_t now = clock_();
    // Catches up in one call: with Success, an Update 130 ms in after a long frame passes the
    // pause and plays the third pulse, due at 120, for its remaining 100 ms.
    while (next_ < current_.pulses.size() && now >= nextStartsAt_) {
        const Pulse& pulse = current_.pulses[next_];
        const std::int64_t endsAt = nextStartsAt_ + std::int64_t{pulse.durationMs} * 1000;
        if (pulse.strength > 0 && now < endsAt) {
            // Rounded up, so a pulse with 200 µs left gets 1 ms, not 0.
            const auto leftMs = static_cast<std::uint32_t>((endsAt - now + 999) / 1000);
            output_->Play({pulse.strength, leftMs});
        }
        nextStartsAt_ = endsAt;
        ++next_;
    }
}

bool HapticsService::Playing() const {
    // The last pulse is sent before it ends, so the end time is needed too.
    return next_ < current_.pulses.size() || clock_() < endsAt_;
}

}  // namespace pm::haptics
