// A headless race of six computer riders over three laps of the test track, physics at 120 Hz and
// nothing drawn: race seconds per wall second, and the race as a balance report (lap times, their
// spread, put-backs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "tests/packages/vehicle/RaceRig.h"

namespace {

using pm::vehicle::testing::RaceRig;

constexpr int kRiders = 6, kLaps = 3;

// Each iteration runs one race on a new rig and times the stepping; building, reporting and
// tear-down fall in the paused stretches.
void SixRidersThreeLaps(benchmark::State& state) {
    double raceSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<RaceRig>();
        for (int slot = 0; slot < kRiders; ++slot) rig->AddRider(slot, 99);
        std::vector<std::vector<double>> lapEnds(kRiders);
        const auto done = [&] {
            return std::all_of(lapEnds.begin(), lapEnds.end(), [](const auto& laps) { return laps.size() >= kLaps; });
        };
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The limit of 600 race seconds ends a race that some rider cannot finish; finished then
        // shows fewer than six.
        while (!done() && rig->Seconds() < 600) {
            rig->Steps(1);
            // Adds an end time until there is one for every lap the driver counts, so lap times
            // are exact to one physics step.
            for (int i = 0; i < kRiders; ++i)
                while (static_cast<int>(lapEnds[i].size()) < rig->Driver(i).lap) lapEnds[i].push_back(rig->Seconds());
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        raceSeconds += rig->Seconds();
        state.PauseTiming();
        double fastest = 1e9, slowest = 0;
        int putBacks = 0;
        for (int i = 0; i < kRiders; ++i) {
            // Starts at the second lap, leaving out the one from the standing start. Laps ending
            // at 40, 78 and 117 seconds give 38 and 39, a spread of (39 / 38 - 1) * 100, about 2.6
            // percent.
            for (size_t lap = 1; lap < lapEnds[i].size(); ++lap) {
                fastest = std::min(fastest, lapEnds[i][lap] - lapEnds[i][lap - 1]);
                slowest = std::max(slowest, lapEnds[i][lap] - lapEnds[i][lap - 1]);
            }
            if (const auto* brain = rig->Driver(i).Brain()) putBacks += brain->PutBacks();
        }
        // These are set anew each iteration, so the last race is what gets reported; the two after
        // the loop cover all races.
        state.counters["race_s"] = rig->Seconds();
        state.counters["finished"] = static_cast<double>(
            std::count_if(lapEnds.begin(), lapEnds.end(), [](const auto& laps) { return laps.size() >= kLaps; }));
        state.counters["flying_lap_fastest_s"] = fastest;
        state.counters["flying_lap_spread_pct"] = (slowest / fastest - 1) * 100;
        state.counters["put_backs"] = putBacks;
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["race_s_per_wall_s"] = raceSeconds / wallSeconds;
    state.counters["us_per_step"] = wallSeconds * 1e6 / (raceSeconds * RaceRig::kStepsPerSecond);
}
BENCHMARK(SixRidersThreeLaps)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
