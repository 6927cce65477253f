// The engine's own cost: a frame of many updating behaviours, and resuming many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/object/Engine.h"

namespace {

// A timer-like update: the engine's share of the frame.
class Ticker : public pm::Behaviour {
public:
    float elapsed = 0;

protected:
    void Update() override { elapsed += GetEngine().GetTime().DeltaTime(); }
};

// An update that also turns its transform: adds the cost of the transform maths.
class Spinner : public pm::Behaviour {
protected:
    void Update() override { GetTransform().Rotate({0, 90.0f * GetEngine().GetTime().DeltaTime(), 0}); }
};

class Waiter : public pm::Behaviour {
public:
    long* resumes = nullptr;
    pm::Routine EveryFrame() {
        for (;;) {
            co_await pm::WaitNextFrame();
            ++*resumes;
        }
    }
};

template <class B>
void FrameWithUpdatingBehaviours(benchmark::State& state) {
    pm::StepClock clock;
    pm::Engine engine(clock);
    for (int i = 0; i < state.range(0); ++i) engine.CreateObject("updater").AddComponent<B>();
    clock.Step();
    engine.Frame();
    for (auto _ : state) {
        clock.Step();
        engine.Frame();
    }
    state.counters["behaviours"] = static_cast<double>(state.range(0));
}
BENCHMARK_TEMPLATE(FrameWithUpdatingBehaviours, Ticker)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(FrameWithUpdatingBehaviours, Spinner)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ResumeWaitingRoutines(benchmark::State& state) {
    pm::StepClock clock;
    pm::Engine engine(clock);
    long resumes = 0;
    pm::Object& host = engine.CreateObject("host");
    for (int i = 0; i < state.range(0); ++i) {
        auto& waiter = host.AddComponent<Waiter>();
        waiter.resumes = &resumes;
        waiter.StartRoutine(waiter.EveryFrame());
    }
    for (auto _ : state) {
        clock.Step();
        engine.Frame();
    }
    state.SetItemsProcessed(resumes);  // 1e9 / items_per_second = ns a resume
}
BENCHMARK(ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
