// Time: integer microseconds, the stepped clock, the frame cap, the time scale from the next frame,
// and fixed steps at 120 Hz of game time with at most 8 a frame.
#include <gtest/gtest.h>

#include "tests/engine/object/EngineFixture.h"

namespace pm::testing {
namespace {

class FixedCounter : public Behaviour {
public:
    int steps = 0;
    float fixedDelta = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        fixedDelta = GetEngine().GetTime().DeltaTime();
    }
};

struct Times : EngineFixture {
    FixedCounter& counter = engine.CreateObject("c").AddComponent<FixedCounter>();
};

TEST_F(Times, TheSteppedClockLandsWholeSecondsOnWholeFrames) {
    Frames(60);
    EXPECT_EQ(engine.GetTime().RealMicros(), 1'000'000);
    EXPECT_EQ(engine.GetTime().GameMicros(), 1'000'000);
    EXPECT_EQ(engine.GetTime().FrameCount(), 60);
}

TEST_F(Times, OneFramesRealTimeIsCappedAtAThirdOfASecond) {
    clock.Advance(5'000'000);
    engine.Frame();
    EXPECT_EQ(engine.GetTime().RealDeltaMicros(), Time::kMaxFrameMicros);
}

TEST_F(Times, TheTimeScaleAppliesFromTheNextFrame) {
    Frames(1);
    engine.GetTime().SetTimeScale(0.5f);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    Frames(60);
    EXPECT_NEAR(engine.GetTime().GameTime(), 1.0 / 60 + 0.5, 1e-5);
    EXPECT_NEAR(engine.GetTime().RealTime(), 61.0 / 60, 1e-5);
}

TEST_F(Times, FixedStepsRunAt120HzOfGameTimeWithAtMostEightAFrame) {
    Frames(60);
    EXPECT_EQ(counter.steps, 120);
    EXPECT_FLOAT_EQ(counter.fixedDelta, 1.0f / 120);
    counter.steps = 0;
    clock.Advance(Time::kMaxFrameMicros);  // 40 steps of game time in one frame
    engine.Frame();
    EXPECT_EQ(counter.steps, Time::kMaxFixedStepsPerFrame);
    counter.steps = 0;
    engine.GetTime().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(counter.steps, 0) << "time scale 0 stops physics";
}

// A playback resumes from the instant between two frames of a recording: the same frame times then
// give the same fixed steps and game time, though its own clock and frames started elsewhere.
TEST_F(Times, ResumingAtAnInstantBetweenFramesRunsOnAsTheRecordingDid) {
    engine.GetTime().SetTimeScale(1.3f);
    for (int64_t micros : {7'001, 16'667, 3'333}) {
        clock.Advance(micros);
        engine.Frame();
    }
    const Time::Instant at = engine.GetTime().Between();
    EXPECT_NE(at.fixedAccumulator, 0) << "a phase of the fixed step to carry";
    EXPECT_NE(at.gameRemainder, 0) << "a fraction of a microsecond to carry";
    const int64_t frames[] = {16'667, 12'345, 16'666, 9'999};
    const auto runOn = [&](Engine& e, StepClock& c, FixedCounter& steps) {
        std::vector<std::pair<int64_t, int>> seen;
        for (int64_t micros : frames) {
            c.Advance(micros);
            e.Frame();
            seen.emplace_back(e.GetTime().GameMicros(), steps.steps);
        }
        return seen;
    };
    counter.steps = 0;
    const auto recorded = runOn(engine, clock, counter);

    StepClock otherClock;
    Engine playback{otherClock};
    auto& otherCounter = playback.CreateObject("c").AddComponent<FixedCounter>();
    otherClock.Advance(123'456);
    playback.Frame();  // a frame of its own first: its clocks start elsewhere
    playback.GetTime().SetTimeScale(1.3f);
    playback.GetTime().ResumeAt(at, otherClock.NowMicros());
    otherCounter.steps = 0;
    EXPECT_EQ(runOn(playback, otherClock, otherCounter), recorded);
    EXPECT_EQ(playback.GetTime().Between(), engine.GetTime().Between());
}

}  // namespace
}  // namespace pm::testing
