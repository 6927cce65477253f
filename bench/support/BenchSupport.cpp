/*
 * Reads the process's memory figures from the kernel and the C allocator, and times frames for the
 * drawing benchmarks. TimeDrawnFrames steps the clock before each engine frame, first unmeasured,
 * then in the benchmark loop. Its draw call and triangle counters come from the last frame alone,
 * not an average.
 */
#include "bench/support/BenchSupport.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/object/Engine.h"
#include "engine/render/RenderSystem.h"

namespace pm::bench {

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in KiB, as a high-water mark that never falls, so earlier benchmarks
    // in the same process count too.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    statm >> total >> resident;
    // statm counts pages: 25600 resident pages of 4096 bytes make 100 MB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapInUseMB() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, hence the
    // sum.
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

void TimeDrawnFrames(benchmark::State& state, Engine& engine, StepClock& clock, const RenderSystem& render,
                     int warmupFrames) {
    for (int i = 0; i < warmupFrames; ++i) {
        clock.Step();
        engine.Frame();
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        clock.Step();
        engine.Frame();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_frame"] = ms / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = render.LastFrame().drawCalls;
    state.counters["triangles"] = render.LastFrame().triangles;
    state.counters["peak_MB"] = PeakResidentMB();
}

}  // namespace pm::bench
