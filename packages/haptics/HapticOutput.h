#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "packages/haptics/Pattern.h"

namespace pm::haptics {

// Where the service sends a pattern as it plays: Begin once, then each pulse that is not a pause
// when it is due, with the time it has left; Stop when a newer pattern cuts a running one short.
class HapticOutput {
public:
    virtual ~HapticOutput() = default;
    virtual void Begin(const Pattern& pattern) = 0;
    virtual void Play(const Pulse& pulse) = 0;
    virtual void Stop() = 0;
};

// A gamepad's rumble motors. `rumble` takes the low- and high-frequency motor strengths (0 to
// 65535) and a duration, and returns false when no gamepad took it (none connected, or one
// without motors); then the pattern is named in a log line instead.
class GamepadRumbleOutput final : public HapticOutput {
public:
    using RumbleFn = std::function<bool(std::uint16_t low, std::uint16_t high, std::uint32_t durationMs)>;
    explicit GamepadRumbleOutput(RumbleFn rumble);

    void Begin(const Pattern& pattern) override;
    void Play(const Pulse& pulse) override;
    void Stop() override;

private:
    RumbleFn rumble_;
    std::string pattern_;
    bool rumbling_ = false;   // the gamepad took this pattern's pulses so far
    bool fellBack_ = false;   // this pattern was already named in the log
};

// Keeps what it was sent, with the clock's time of each call, for tests.
class RecorderOutput final : public HapticOutput {
public:
    enum class Kind { Begin, Play, Stop };
    struct Record {
        Kind kind;
        std::int64_t atMicros;
        std::string pattern;  // Begin only
        Pulse pulse;          // Play only
        bool operator==(const Record&) const = default;
    };
    explicit RecorderOutput(std::function<std::int64_t()> clockMicros) : clock_(std::move(clockMicros)) {}

    void Begin(const Pattern& pattern) override { records_.push_back({Kind::Begin, clock_(), pattern.name, {}}); }
    void Play(const Pulse& pulse) override { records_.push_back({Kind::Play, clock_(), {}, pulse}); }
    void Stop() override { records_.push_back({Kind::Stop, clock_(), {}, {}}); }
    const std::vector<Record>& Records() const { return records_; }

private:
    std::function<std::int64_t()> clock_;
    std::vector<Record> records_;
};

}  // namespace pm::haptics
