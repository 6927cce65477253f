#pragma once
#include <cstdint>

namespace pm {

constexpr int64_t kMicrosPerSecond = 1'000'000;
inline int64_t SecondsToMicros(double seconds) { return static_cast<int64_t>(seconds * kMicrosPerSecond + (seconds >= 0 ? 0.5 : -0.5)); }
inline double MicrosToSeconds(int64_t micros) { return static_cast<double>(micros) / kMicrosPerSecond; }

// Where frame times come from. Play uses the monotonic clock; the headless runner and tests step a
// clock by hand, so every run is repeatable.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMicros() = 0;
};

class MonotonicClock final : public Clock {
public:
    int64_t NowMicros() override;
};

// A clock that only moves when told: Step() advances one frame of 1/framesPerSecond (exactly: the
// n-th frame is at n * 1e6 / fps microseconds, so whole seconds land on whole frames).
class StepClock final : public Clock {
public:
    explicit StepClock(int framesPerSecond = 60) : fps_(framesPerSecond) {}
    int64_t NowMicros() override { return offset_ + steps_ * kMicrosPerSecond / fps_; }
    void Step() { ++steps_; }
    void Advance(int64_t micros) { offset_ += micros; }

private:
    int fps_;
    int64_t steps_ = 0;
    int64_t offset_ = 0;
};

// The engine's view of time for the frame being run. Game time advances by the frame's real time
// times the time scale; real time ignores the scale. Both are integer microseconds.
class Time {
public:
    static constexpr int64_t kMaxFrameMicros = kMicrosPerSecond / 3;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // Seconds of the current frame (the fixed step while inside one), scaled and unscaled.
    float DeltaTime() const;
    float UnscaledDeltaTime() const { return static_cast<float>(MicrosToSeconds(realDelta_)); }
    float FixedDeltaTime() const { return 1.0f / static_cast<float>(fixedRate_); }
    // Seconds since the first frame.
    double GameTime() const { return MicrosToSeconds(gameNow_); }
    double RealTime() const { return MicrosToSeconds(realNow_); }
    int64_t GameMicros() const { return gameNow_; }
    int64_t RealMicros() const { return realNow_; }
    int64_t GameDeltaMicros() const { return gameDelta_; }
    int64_t RealDeltaMicros() const { return realDelta_; }
    int64_t FrameCount() const { return frameCount_; }
    bool InFixedStep() const { return inFixedStep_; }
    // How far game time has run into the next fixed step, 0..1: drawing interpolates by it.
    float FixedStepFraction() const { return static_cast<float>(fixedAccumulator_) / kMicrosPerSecond; }

    float TimeScale() const { return timeScale_; }
    // Takes effect from the next frame. Negative scales are refused (clamped to 0).
    void SetTimeScale(float scale) { pendingTimeScale_ = scale < 0 ? 0 : scale; }

    void SetFixedRate(int stepsPerSecond);

    // The clocks between two frames: what a recording keeps so that its playback's first frame starts
    // from the same game time, the same carried fraction of a microsecond and the same phase of the
    // fixed step. The time scale is not in it: the scene sets its own.
    struct Instant {
        int64_t realNow = 0, gameNow = 0, fixedAccumulator = 0;
        double gameRemainder = 0;
        bool operator==(const Instant&) const = default;
    };
    Instant Between() const { return {realNow_, gameNow_, fixedAccumulator_, gameRemainder_}; }
    // From `at`; the next frame's real time counts from `clockNow`.
    void ResumeAt(const Instant& at, int64_t clockNow);

private:
    friend class Engine;
    // Starts a frame at clock time `clockNow`; returns how many fixed steps it runs.
    int BeginFrame(int64_t clockNow);
    void ResetBaseline(int64_t clockNow) { lastClock_ = clockNow; }

    int64_t lastClock_ = -1;
    int64_t realNow_ = 0, gameNow_ = 0;
    int64_t realDelta_ = 0, gameDelta_ = 0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1.0f, pendingTimeScale_ = 1.0f;
    double gameRemainder_ = 0;  // sub-microsecond game time carried between frames
    int fixedRate_ = 120;
    int64_t fixedAccumulator_ = 0;  // in microseconds * fixedRate_, so steps are exact
    bool inFixedStep_ = false;
};

}  // namespace pm
