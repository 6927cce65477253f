// Tweens: a frame with many running tweens (a mix of properties and eases, looping for ever), the same
// frame with none, and the cost of starting tweens by chained calls and by argument tables.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "engine/object/Engine.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenTable.h"

namespace {

using namespace pm;

// The scene the benchmarks share: one parent, count children and an engine on a clock stepped by
// hand. The members depend on each other in this order, the engine on the clock and the tween
// engine on the engine.
struct World {
    StepClock clock;
    Engine engine{clock};
    // Optional so that StartTweens can replace it with a fresh one in place.
    std::optional<tween::TweenEngine> tweens{std::in_place, engine};
    std::vector<Transform*> transforms;
    // The float tweens add to it, which gives their callbacks a result that is used.
    float sink = 0;

    explicit World(int count) {
        Transform& parent = engine.CreateObject("parent").GetTransform();
        // Off the origin, so a child's world position differs from its local one.
        parent.SetLocalPosition({1, 2, 3});
        for (int i = 0; i < count; ++i) {
            Transform& t = engine.CreateObject("tweened").GetTransform();
            t.SetParent(&parent, false);
            transforms.push_back(&t);
        }
    }
    void Frame() {
        clock.Step();
        engine.Frame();
    }
};

// One of five kinds, with one of the usual eases, as the i-th tween.
tween::Tween StartMixed(World& world, int i) {
    using namespace tween;
    Transform& t = *world.transforms[static_cast<size_t>(i)];
    constexpr Ease kEases[] = {Ease::Linear, Ease::OutSine, Ease::OutElastic, Ease::InOutQuad, Ease::OutBounce};
    // Kind and ease go together, as both come from i % 5. Durations run from 0.5 to 0.99 seconds
    // so that the tweens do not all turn round in the same frame: i = 7 is a scale with OutElastic
    // over 0.57 seconds.
    const float seconds = 0.5f + 0.01f * static_cast<float>(i % 50);
    Tween made;
    switch (i % 5) {
        case 0: made = MoveLocal(t, {0, 1, 0}, seconds); break;
        case 1: made = Move(t, {2, 2, 0}, seconds); break;
        case 2: made = Scale(t, {1.1f, 1.1f, 1}, seconds).SetAxes(Axes::XY); break;
        case 3: made = RotateLocal(t, {0, 0, -5}, seconds); break;
        default: made = Float(t, 0, 1, seconds, [&world](float v) { world.sink += v; }); break;
    }
    return made.SetEase(kEases[i % 5]).SetLoops(-1, LoopType::PingPong);
}

void FrameWithRunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count);
    for (int i = 0; i < count; ++i) StartMixed(world, i);
    // One frame before the timing starts, to keep first-frame work out of the figures.
    world.Frame();
    for (auto _ : state) world.Frame();
    state.SetItemsProcessed(state.iterations() * count);  // 1e9 / items_per_second = ns a tween
    state.counters["tweens"] = static_cast<double>(world.tweens->Count());
    benchmark::DoNotOptimize(world.sink);
}
BENCHMARK(FrameWithRunningTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same objects and engine, no tweens: what a frame costs without them.
void FrameWithoutTweens(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    world.Frame();
    for (auto _ : state) world.Frame();
}
BENCHMARK(FrameWithoutTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// kTable is settled at compile time, so neither variant pays for a branch in the timed loop. Both
// ask for a local move to (0, 1, 0) in half a second, with the out-sine ease and ping-pong.
template <bool kTable>
void StartTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            if constexpr (kTable)
                tween::MoveTo(world.transforms[static_cast<size_t>(i)]->GetObject(), {{"position", glm::vec3(0, 1, 0)},
                                                                                      {"time", 0.5},
                                                                                      {"easetype", "easeOutSine"},
                                                                                      {"looptype", "pingpong"},
                                                                                      {"islocal", true}});
            else
                tween::MoveLocal(*world.transforms[static_cast<size_t>(i)], {0, 1, 0}, 0.5f)
                    .SetEase(tween::Ease::OutSine)
                    .SetLoops(-1, tween::LoopType::PingPong);
        }
        // Swapping the engine drops the tweens just started, so each batch begins from none; the
        // pause keeps that teardown out of the timing.
        state.PauseTiming();
        world.tweens.emplace(world.engine);  // a fresh tween engine for the next batch
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_TEMPLATE(StartTweens, false)->Name("StartTweensByChainedCalls")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(StartTweens, true)->Name("StartTweensByTables")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
