// The garage ("3_GarageSelection") on the software renderer, offscreen at a phone's 1280x720: the
// time of one frame (3D workshop, turning stand, bike, sparks and the UI) with its draw calls and
// triangles, and the process's peak memory once the garage has been up for a while.

#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWorld.h"
#include "engine/object/Engine.h"

namespace pm {
namespace {

void BM_GarageFrame(benchmark::State& state) {
    const double before = bench::ResidentMB();
    bench::DrawnWorld drawn;
    game::World& world = drawn.Get();
    if (!world.GetEngine().LoadSceneNow("3_GarageSelection")) {
        state.SkipWithError("the garage scene did not load");
        return;
    }
    // Uploads, shader compiles and the sparks' first swell out of the way.
    bench::TimeDrawnFrames(state, world.GetEngine(), *world.SteppedClock(), world.GetBackends().Render(), 120);
    state.counters["resident_MB_before"] = before;
    state.counters["resident_MB_in_garage"] = bench::ResidentMB();
}

// One run of a fixed length, so the peak belongs to one garage and not to repeated set-ups.
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();
