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

}  // namespace
}  // namespace pm::testing
