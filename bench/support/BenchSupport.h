#pragma once
#include <benchmark/benchmark.h>

namespace pm {
class Engine;
class RenderSystem;
class StepClock;
}  // namespace pm

namespace pm::bench {

// The process's peak resident memory so far, in MB. It only grows within a process: a benchmark
// that reports it should be run on its own (--benchmark_filter) for its own figure.
double PeakResidentMB();
// Resident memory now, in MB.
double ResidentMB();
// What the main thread's heap holds in use now, in MB (malloc's main arena and its mapped blocks;
// threads of drivers keep arenas of their own). Unlike resident memory it falls when memory is freed.
double HeapInUseMB();

// Runs `warmupFrames` (uploads, shader compiles), then one frame per iteration, and reports
// ms_per_frame, the last frame's draw calls and triangles, and the peak memory.
void TimeDrawnFrames(benchmark::State& state, Engine& engine, StepClock& clock, const RenderSystem& render,
                     int warmupFrames);

}  // namespace pm::bench
