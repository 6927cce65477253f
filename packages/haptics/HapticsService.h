#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "packages/haptics/HapticOutput.h"
#include "packages/haptics/Pattern.h"

namespace pm::haptics {

// Plays haptic patterns pulse by pulse on an output. The game owns the decision whether to vibrate
// at all (its vibration switch) and calls only when it is on. Update() runs once a frame; the clock
// should be real time, so that a pattern plays out while the game is paused. A new pattern replaces
// the one playing; a pulse whose time passed between two frames is skipped, one under way is played
// for the time it has left.
class HapticsService {
public:
    HapticsService(std::function<std::int64_t()> clockMicros, std::unique_ptr<HapticOutput> output);

    void MediumImpact() { Play(MediumImpactPattern()); }
    void Success() { Play(SuccessPattern()); }
    void Failure() { Play(FailurePattern()); }
    // False, with an error log line naming the pattern, when it is not playable.
    bool Play(const Pattern& pattern);

    void Update();
    bool Playing() const;

private:
    std::function<std::int64_t()> clock_;
    std::unique_ptr<HapticOutput> output_;
    Pattern current_;
    std::size_t next_ = 0;
    std::int64_t nextStartsAt_ = 0;
    std::int64_t endsAt_ = 0;
};

}  // namespace pm::haptics
