/*
 * Turns clock readings into whole microseconds of real and game time for each frame, and works out
 * how many fixed steps that frame runs. Fractions left over from either sum are carried to the
 * next frame.
 */
#include "engine/object/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace pm {

int64_t MonotonicClock::NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

float Time::DeltaTime() const {
    return inFixedStep_ ? FixedDeltaTime() : static_cast<float>(MicrosToSeconds(gameDelta_));
}

void Time::SetFixedRate(int stepsPerSecond) {
    fixedRate_ = std::max(1, stepsPerSecond);
    fixedAccumulator_ = 0;
}

void Time::ResumeAt(const Instant& at, int64_t clockNow) {
    realNow_ = at.realNow;
    gameNow_ = at.gameNow;
    fixedAccumulator_ = at.fixedAccumulator;
    gameRemainder_ = at.gameRemainder;
    lastClock_ = clockNow;
}

int Time::BeginFrame(int64_t clockNow) {
    timeScale_ = pendingTimeScale_;
    int64_t delta = lastClock_ < 0 ? 0 : clockNow - lastClock_;
    lastClock_ = clockNow;
    // A clock that ran backwards counts as no time, and a long stall as a third of a second.
    realDelta_ = std::clamp<int64_t>(delta, 0, kMaxFrameMicros);
    realNow_ += realDelta_;

    double scaled = static_cast<double>(realDelta_) * timeScale_ + gameRemainder_;
    gameDelta_ = static_cast<int64_t>(std::floor(scaled));
    gameRemainder_ = scaled - static_cast<double>(gameDelta_);
    gameNow_ += gameDelta_;
    ++frameCount_;

    // At 120 steps per second, a 16,667 microsecond frame adds 2,000,040: two steps run and 40 is
    // carried.
    fixedAccumulator_ += gameDelta_ * fixedRate_;
    int64_t steps = fixedAccumulator_ / kMicrosPerSecond;
    fixedAccumulator_ -= steps * kMicrosPerSecond;
    // Past the cap the simulation falls behind rather than spiralling: the extra time is dropped.
    return static_cast<int>(std::min<int64_t>(steps, kMaxFixedStepsPerFrame));
}

}  // namespace pm
