/*
 * Drives HapticsService with a clock moved by hand and checks what reaches its output. Playing a
 * pattern first validates it, then stops one still running, and sends the first pulse at once;
 * later pulses go out from Update() when the clock has reached them, so a test must advance `now`
 * before it updates. Most tests read the timed records of a RecorderOutput, and the gamepad tests
 * watch the motor calls and log lines of a GamepadRumbleOutput instead.
 */
#include "packages/haptics/HapticsService.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

#include "engine/platform/Log.h"

namespace pm::haptics {
namespace {

using Kind = RecorderOutput::Kind;

// The clock captures `this`, so a Rig must stay where it was constructed for as long as its
// service is used.
struct Rig {
    std::int64_t now = 5'000'000;
    // Not owned: the service owns the output, so this pointer is good only while `service` lives.
    // It is taken before the move empties `owned`.
    RecorderOutput* recorder = nullptr;
    std::unique_ptr<HapticsService> service;
    Rig() {
        auto clock = [this] { return now; };
        auto owned = std::make_unique<RecorderOutput>(clock);
        recorder = owned.get();
        service = std::make_unique<HapticsService>(clock, std::move(owned));
    }
    // Runs frames of `frameMicros` until `untilMicros` after the start.
    void Frames(std::int64_t frameMicros, std::int64_t untilMicros) {
        // The end is counted from the start of the rig, not from the current time, so a second
        // call carries on: Frames(1'000, 20'000) and then Frames(1'000, 400'000) stops at 400 ms,
        // not 420.
        const std::int64_t end = 5'000'000 + untilMicros;
        while (now < end) {
            // The last step is cut to land exactly on the end: twelve frames of 16'667 would reach
            // 200'004, but stop at 200'000.
            now = std::min(now + frameMicros, end);
            service->Update();
        }
    }
    // (microseconds after the start, strength, milliseconds) of each pulse sent.
    std::vector<std::tuple<std::int64_t, float, std::uint32_t>> Pulses() const {
        std::vector<std::tuple<std::int64_t, float, std::uint32_t>> out;
        for (const auto& r : recorder->Records())
            if (r.kind == Kind::Play) out.emplace_back(r.atMicros - 5'000'000, r.pulse.strength, r.pulse.durationMs);
        return out;
    }
};

// The first tap runs from 0 to 30 ms, the pause to 50 ms and the second tap to 90 ms. The pause
// takes up time but sends no pulse.
const Pattern kTapPauseTap{"TapPauseTap", {{0.5f, 30}, {0.0f, 20}, {1.0f, 40}}};

TEST(HapticsService, PulsesStartWhenDueAndKeepTheirScheduledEnd) {
    struct Case {
        const char* name;
        std::int64_t frameMicros;
        std::vector<std::tuple<std::int64_t, float, std::uint32_t>> pulses;
    };
    // What is sent is the time left until the scheduled end. At 60 ms that is 90 - 60 = 30 ms; the
    // third frame of 16'667 comes at 50'001, and the 39.999 ms left are sent as 40. At 100 ms the
    // end has passed and nothing is sent.
    const Case cases[] = {
        {"every millisecond", 1'000, {{0, 0.5f, 30}, {50'000, 1.0f, 40}}},
        // The second tap is due at 50 ms; the frame at 60 ms plays what is left of it.
        {"50 frames a second", 20'000, {{0, 0.5f, 30}, {60'000, 1.0f, 30}}},
        {"60 frames a second", 16'667, {{0, 0.5f, 30}, {50'001, 1.0f, 40}}},
        // A frame hitch past the end of the second tap skips it rather than playing it late.
        {"a 100 ms hitch", 100'000, {{0, 0.5f, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_TRUE(rig.service->Play(kTapPauseTap));
        EXPECT_TRUE(rig.service->Playing());
        rig.Frames(c.frameMicros, 200'000);
        EXPECT_EQ(rig.Pulses(), c.pulses);
        EXPECT_FALSE(rig.service->Playing());
        ASSERT_FALSE(rig.recorder->Records().empty());
        EXPECT_EQ(rig.recorder->Records().front(), (RecorderOutput::Record{Kind::Begin, 5'000'000, "TapPauseTap", {}}));
    }
}

TEST(HapticsService, ANewPatternCutsTheRunningOneShort) {
    Rig rig;
    rig.service->Success();
    rig.Frames(1'000, 20'000);
    // Comes 20 ms into Success, after its first pulse was sent and before its second is due. That
    // is why one Play stands ahead of the Stop below.
    rig.service->MediumImpact();
    rig.Frames(1'000, 400'000);
    rig.service->Failure();  // the impact ended long ago: nothing to stop

    std::vector<Kind> kinds;
    std::vector<std::string> begun;
    for (const auto& r : rig.recorder->Records()) {
        kinds.push_back(r.kind);
        if (r.kind == Kind::Begin) begun.push_back(r.pattern);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Begin, Kind::Play, Kind::Stop, Kind::Begin, Kind::Play, Kind::Begin,
                                        Kind::Play}));
    EXPECT_EQ(begun, (std::vector<std::string>{"Success", "MediumImpact", "Failure"}));
    EXPECT_EQ(rig.recorder->Records()[2].atMicros, 5'020'000);
}

TEST(HapticsService, BuiltInPatternsArePlayableAndTellApart) {
    const Pattern* patterns[] = {&MediumImpactPattern(), &SuccessPattern(), &FailurePattern()};
    for (const Pattern* p : patterns) {
        SCOPED_TRACE(p->name);
        EXPECT_FALSE(PatternProblem(*p).has_value());
        EXPECT_GT(p->pulses.front().strength, 0.0f) << "felt at once";
    }
    // A player tells them apart by the number of taps.
    auto taps = [](const Pattern& p) {
        // Pauses are pulses of strength 0, so they are left out of the count.
        return std::count_if(p.pulses.begin(), p.pulses.end(), [](const Pulse& x) { return x.strength > 0; });
    };
    EXPECT_EQ(taps(MediumImpactPattern()), 1);
    EXPECT_EQ(taps(SuccessPattern()), 2);
    EXPECT_EQ(taps(FailurePattern()), 3);
}

TEST(HapticsService, UnplayablePatternsAreRefusedByName) {
    struct Case {
        Pattern pattern;
        const char* error;
    };
    // The messages count pulses from 1, and the limits themselves are allowed: 33 pulses is one
    // too many, and 3000 + 2001 ms is one millisecond too long, with the pause included. NaN needs
    // its own case because it compares false with both 0 and 1, so a plain test for below or above
    // would let it through.
    const Case cases[] = {
        {{"", {{0.5f, 10}}}, "haptics: pattern \"\" refused: it has no name"},
        {{"Empty", {}}, "haptics: pattern \"Empty\" refused: it has 0 pulses; a pattern has 1 to 32"},
        {{"Many", std::vector<Pulse>(33, {0.5f, 10})}, "haptics: pattern \"Many\" refused: it has 33 pulses; a pattern has 1 to 32"},
        {{"Strong", {{0.5f, 10}, {1.5f, 10}}}, "haptics: pattern \"Strong\" refused: pulse 2 has strength 1.5, outside 0 to 1"},
        {{"Negative", {{-0.1f, 10}}}, "haptics: pattern \"Negative\" refused: pulse 1 has strength -0.1, outside 0 to 1"},
        {{"NaN", {{std::nanf(""), 10}}}, "haptics: pattern \"NaN\" refused: pulse 1 has strength nan, outside 0 to 1"},
        {{"Instant", {{0.5f, 0}}}, "haptics: pattern \"Instant\" refused: pulse 1 lasts 0 ms"},
        {{"Long", {{0.5f, 3000}, {0.0f, 2001}}}, "haptics: pattern \"Long\" refused: it lasts 5001 ms, more than 5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A new rig for each case, so an empty record list shows that this refusal sent not even a
        // Begin.
        Rig rig;
        LogCapture log;
        EXPECT_FALSE(rig.service->Play(c.pattern));
        EXPECT_EQ(log.Errors(), std::vector<std::string>{c.error});
        EXPECT_TRUE(rig.recorder->Records().empty());
        EXPECT_FALSE(rig.service->Playing());
    }
}

TEST(GamepadRumbleOutput, RumblesWhileAGamepadTakesItElseNamesThePattern) {
    using Call = std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>;
    struct Case {
        const char* name;
        int acceptedRumbles;  // rumbles the gamepad takes before it is gone; -1: always
        std::vector<Call> calls;
        std::vector<std::string> logLines;
    };
    // Both motors get the strength times 65535, rounded: 0.5 gives 32767.5, sent as 32768. With no
    // gamepad the first refusal ends the attempts for that pattern, so there is one call and one
    // log line rather than one for each tap.
    const Case cases[] = {
        {"connected", -1, {{32768, 32768, 50}, {65535, 65535, 110}}, {}},
        {"none connected", 0, {{32768, 32768, 50}}, {"haptics: Success (no gamepad connected)"}},
        {"unplugged mid-pattern", 1, {{32768, 32768, 50}, {65535, 65535, 110}},
         {"haptics: Success (no gamepad connected)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t now = 0;
        std::vector<Call> calls;
        auto rumble = [&](std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
            calls.emplace_back(low, high, ms);
            // The call is stored before it is judged, so with 1 accepted the first call (size 1)
            // succeeds and the second (size 2) fails.
            return c.acceptedRumbles < 0 || static_cast<int>(calls.size()) <= c.acceptedRumbles;
        };
        HapticsService service([&] { return now; }, std::make_unique<GamepadRumbleOutput>(rumble));
        LogCapture log;
        service.Success();
        for (; now < 400'000; now += 1'000) service.Update();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(log.Infos(), c.logLines);
    }
}

TEST(GamepadRumbleOutput, ACutShortPatternSilencesTheMotors) {
    std::int64_t now = 0;
    std::vector<std::tuple<std::uint16_t, std::uint16_t, std::uint32_t>> calls;
    auto rumble = [&](std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
        calls.emplace_back(low, high, ms);
        return true;
    };
    HapticsService service([&] { return now; }, std::make_unique<GamepadRumbleOutput>(rumble));
    service.Failure();
    now = 10'000;
    // No Update() runs in between: starting the new pattern must itself send the zero call that
    // stops the motors, then its own first pulse. Strength 0.6 gives 0.6 * 65535 = 39321.
    service.MediumImpact();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], std::make_tuple(std::uint16_t{0}, std::uint16_t{0}, std::uint32_t{0}));
    EXPECT_EQ(calls[2], std::make_tuple(std::uint16_t{39321}, std::uint16_t{39321}, std::uint32_t{35}));
}

TEST(HapticsService, MissingDependenciesAreRefusedAtConstruction) {
    auto clock = [] { return std::int64_t{0}; };
    // An empty clock function or a null output must fail here, not at the first pulse.
    EXPECT_THROW(HapticsService({}, std::make_unique<RecorderOutput>(clock)), std::invalid_argument);
    EXPECT_THROW(HapticsService(clock, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace pm::haptics
