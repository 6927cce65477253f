// The cost of race positions: six riders followed along the test track, ranked, their laps counted,
// in every 120 Hz step. The same riders moved with no race track give the share of the engine and the
// movers; the difference is the race positions' own.
#include <benchmark/benchmark.h>

#include "engine/object/Engine.h"
#include "packages/racepos/RaceLap.h"
#include "packages/racepos/RacePosition.h"
#include "packages/racepos/RaceTrack.h"
#include "tests/support/TestTrack.h"

namespace {

using pm::racepos::TrackPath;

// Rides the centre line at a set speed and lateral offset in every fixed step, as the physics would.
class Mover final : public pm::Behaviour {
public:
    Mover(const TrackPath& path, float along, float speed, float lateral, long* steps)
        : path_(path), along_(along), speed_(speed), lateral_(lateral), steps_(steps) {}

protected:
    void FixedUpdate() override {
        along_ += speed_ * GetEngine().GetTime().DeltaTime();
        const glm::vec3 forward = path_.DirectionAt(along_);
        GetTransform().SetPosition(path_.PointAt(along_) + glm::vec3(forward.z, 0, -forward.x) * lateral_);
        ++*steps_;
    }

private:
    const TrackPath& path_;
    float along_, speed_, lateral_;
    long* steps_;
};

// range(0): 1 with race positions, 0 without. range(1): metres off the centre line (past the road's
// width, riders are lost to the walk along the line and looked for along all of it).
void SixRidersStep(benchmark::State& state) {
    const bool tracked = state.range(0) != 0;
    const auto lateral = static_cast<float>(state.range(1));
    const pm::testing::TestTrack& layout = pm::testing::GetTestTrack();
    const TrackPath path("test track", layout.centreLine);
    pm::StepClock clock(120);
    pm::Engine engine(clock);
    if (tracked) {
        std::vector<float> checkpoints;
        for (const auto& mark : layout.checkpoints) checkpoints.push_back(mark.distance);
        engine.CreateObject("Track").AddComponent<pm::racepos::RaceTrack>(path, checkpoints, layout.roadWidth);
    }
    long steps = 0;
    for (int slot = 0; slot < 6; ++slot) {
        pm::Object& rider = engine.CreateObject("rider " + std::to_string(slot));
        const float start = layout.grid[slot].distance;
        rider.AddComponent<Mover>(path, start, 40.0f + slot, slot % 2 ? lateral : -lateral, &steps);
        rider.GetTransform().SetPosition(path.PointAt(start));
        if (tracked) {
            rider.AddComponent<pm::racepos::RacePosition>();
            rider.AddComponent<pm::racepos::RaceLap>().lastLap = 1000;
        }
    }
    for (int i = 0; i < 240; ++i) {
        clock.Step();
        engine.Frame();
    }
    steps = 0;
    for (auto _ : state) {
        clock.Step();
        engine.Frame();
    }
    // Six movers count each step six times.
    state.counters["step"] = benchmark::Counter(static_cast<double>(steps) / 6,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SixRidersStep)
    ->ArgNames({"tracked", "off_line_m"})
    ->Args({0, 3})
    ->Args({1, 3})
    ->Args({1, 20})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
