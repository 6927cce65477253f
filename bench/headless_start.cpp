// Start-up of the headless game with the null renderer (to its first frame), and the peak memory of
// the idle game after ten seconds of frames.
#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameHost.h"
#include "engine/platform/Log.h"

namespace {

std::filesystem::path FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pm-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// The headless game with the null renderer outside the consent region, quiet, for `frames` frames.
pm::app::LaunchOptions Idle(const std::filesystem::path& folder, int64_t frames) {
    pm::Log::SetStderr(false);
    pm::app::LaunchOptions options;
    options.headless = true;
    options.frames = frames;
    options.dataDir = folder;
    options.settings = {"log.stderr=false", "render.headless=none", "consent.region=other"};
    return options;
}

void HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto folder = FreshFolder();
    pm::app::LaunchOptions options = Idle(folder, 1);
    std::chrono::steady_clock::time_point start, firstFrame;
    options.afterFirstFrame = [&] { firstFrame = std::chrono::steady_clock::now(); };
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(pm::app::RunGame(options));  // the shut-down after it is not timed
        state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void IdleHeadlessGamePeakMemory(benchmark::State& state) {
    const auto folder = FreshFolder();
    const pm::app::LaunchOptions options = Idle(folder, 600);
    for (auto _ : state) benchmark::DoNotOptimize(pm::app::RunGame(options));
    state.counters["peak_rss_MB"] = pm::bench::PeakResidentMB();
    std::filesystem::remove_all(folder);
}
BENCHMARK(IdleHeadlessGamePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game up to its first full-screen ad (the app-open ad at boot) and a moment with it on screen.
// Peak memory only grows within a process: run this one alone (--benchmark_filter) for its figure.
void PeakMemoryWithAFullScreenAdShown(benchmark::State& state) {
    pm::Log::SetStderr(false);
    const auto folder = FreshFolder();
    std::ofstream(folder / "ad.pms") << "wait-active \"Close ad\" 30\nwait-real 2\nexpect-active \"Close ad\"\n";
    pm::app::LaunchOptions options;
    options.headless = true;
    options.script = folder / "ad.pms";
    options.dataDir = folder / "data";
    options.settings = {"log.stderr=false", "consent.region=other"};
    for (auto _ : state)
        if (pm::app::RunGame(options) != pm::app::kExitOk) state.SkipWithError("the ad never showed");
    state.counters["peak_rss_MB"] = pm::bench::PeakResidentMB();
    std::filesystem::remove_all(folder);
}
BENCHMARK(PeakMemoryWithAFullScreenAdShown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
