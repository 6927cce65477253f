// The race scenes with six riders (ten in the 2D-camera flow's "playscreen") and the player's bike on
// the autopilot: frames of a race in
// progress, headless (the game logic and physics alone, nothing drawn) and drawn offscreen at
// 1280x720 on the software renderer, over 60 s of race time from the release at the end of the
// count-down (or until the finish, if that comes first); the headless frames in which none, one,
// three or all six bikes lie fallen, their riders thrown off in ragdoll or not, against those in
// which they ride;
// and the race scene's load,
// from the load being asked for at the level selection to the race's first frame.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWorld.h"
#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/GlFunctions.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/race/RiderRagdoll.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/VehicleController.h"

namespace pm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRaceSeconds = 60;      // of race time timed from the release
constexpr double kStartTimeout = 30;     // game seconds the count-down may take at most
constexpr double kSlowFrameMs = 50;

constexpr int kPlayscreen = 3;  // the 2D-camera flow's race, in place of a mode
const char* SceneOf(int mode) { return mode == 1 ? "GameplayDirt" : mode == 2 ? "GameplaySnow" : "playscreen"; }
// The dirt race and "playscreen" read the same key.
const char* LevelKeyOf(int mode) { return mode == 2 ? game::keys::kLevelConditionsSnow : game::keys::kLevelConditions; }

// The game with the level chosen for the mode and the autopilot riding the player's bike.
struct RaceHost {
    bench::DrawnWorld host;
    game::World& world = host.Get();
    Engine& engine = world.GetEngine();

    RaceHost(int mode, int level, bool drawn)
        : host(bench::WorldSetup{
              .screen = drawn ? game::Screen::Offscreen : game::Screen::None,
              .settings = {"race.autopilot=true", "consent.region=other", "ads.sim.app_open.fill_rate=0"},
              .beforeServices = [mode, level](Store& store) {
                  store.SetInt(LevelKeyOf(mode), level);
              }}) {
        auto& gm = game::GameManager::Instance();
        gm.Mode = mode;
        gm.Bike = 1;
        gm.gameover = gm.win = gm.game_over = gm.level_completed = false;
    }
    static bool Finished() {
        const auto& gm = game::GameManager::Instance();
        return gm.win || gm.gameover || gm.game_over || gm.level_completed;
    }
    // Frames until the count-down releases the riders (the driving controls show); "playscreen"
    // starts its count-down when the player has read the level's story and pressed its button.
    bool RunToRelease() {
        for (int i = 0; i < kStartTimeout * 60; ++i) {
            if (engine.Find("Driving controls")) return true;
            if (Object* go = engine.Find("ShowTaskScreen")) go->GetComponent<ui::Button>()->onClick.Invoke();
            world.Frame();
        }
        return false;
    }
};

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// One iteration rides the race: every frame is timed (drawn frames until GL has finished them).
void BM_RaceFrames(benchmark::State& state, int mode, int level, bool drawn) {
    RaceHost race(mode, level, drawn);
    if (!race.engine.LoadSceneNow(SceneOf(mode))) return state.SkipWithError("cannot load the race scene");
    if (!race.RunToRelease()) return state.SkipWithError("the count-down never released the riders");
    std::vector<double> frameMs;
    double raceSeconds = 0, wallSeconds = 0;
    bool finished = false;
    for (auto _ : state) {
        const double from = race.engine.GetTime().GameTime();
        const auto start = Clock::now();
        while (race.engine.GetTime().GameTime() - from < kRaceSeconds && !(finished = RaceHost::Finished())) {
            const auto before = Clock::now();
            race.world.Frame();
            if (drawn) gl::Finish();
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        }
        wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        raceSeconds = race.engine.GetTime().GameTime() - from;
        state.SetIterationTime(wallSeconds);
    }
    if (frameMs.empty()) return state.SkipWithError("no frame ran");
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    const auto slow = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > kSlowFrameMs; });
    const double frames = static_cast<double>(frameMs.size());
    state.counters["frames"] = frames;
    state.counters["us_per_frame"] = 1000 * sum / frames;
    state.counters["p95_us"] = 1000 * Percentile(frameMs, 0.95);
    state.counters["max_us"] = 1000 * *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["over_50ms_pct"] = 100 * static_cast<double>(slow) / frames;
    state.counters["race_s_per_wall_s"] = raceSeconds / wallSeconds;
    // At the race's time scale a frame of 1/60 s real time holds more than two 120 Hz steps.
    state.counters["physics_steps_per_frame"] = raceSeconds * 120 / frames;
    state.counters["finished"] = finished;
    if (drawn) {
        const auto& last = race.world.GetBackends().Render().LastFrame();
        state.counters["draw_calls"] = last.drawCalls;
        state.counters["triangles"] = last.triangles;
    }
    state.counters["heap_MB"] = bench::HeapInUseMB();
    state.counters["peak_MB"] = bench::PeakResidentMB();
}
BENCHMARK_CAPTURE(BM_RaceFrames, headless_dirt_1, 1, 1, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, headless_dirt_12, 1, 12, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, headless_snow_1, 2, 1, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, headless_snow_12, 2, 12, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, headless_playscreen_1, kPlayscreen, 1, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, drawn_dirt_1, 1, 1, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, drawn_snow_1, 2, 1, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFrames, drawn_playscreen_1, kPlayscreen, 1, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The bike a rider's figure sits on: the first rigid body above it.
Rigidbody* BikeOf(const game::RiderRagdoll& rider) {
    for (Transform* t = rider.GetTransform().Parent(); t; t = t->Parent())
        if (auto* body = t->GetObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

// This thread's processor time in ms: on a shared machine it counts the frame's own work only.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// Whether the bike under a rider's figure lies fallen.
bool Fallen(const Rigidbody& bike) {
    const Object& o = bike.GetObject();
    if (const auto* player = o.GetComponent<bike::BikePhysics>()) return player->State().fallen;
    if (const auto* computer = o.GetComponent<vehicle::VehicleController>()) return computer->Bike().State().fallen;
    return false;
}

// Every few seconds `down` of the six bikes are tipped onto their sides: they fall, their riders are
// thrown (unless the riders' ragdolls are switched off), and a second on both are put back. The
// processor time of frames with those bikes down against frames with all six riding: the
// difference with and without ragdolls is what the thrown riders cost.
void BM_RaceFramesFallen(benchmark::State& state, int mode, int level, int down, bool ragdolls) {
    constexpr double kTipEvery = 4;  // s of race time: long enough to ride again in between
    RaceHost race(mode, level, false);
    if (!race.engine.LoadSceneNow(SceneOf(mode))) return state.SkipWithError("cannot load the race scene");
    if (!race.RunToRelease()) return state.SkipWithError("the count-down never released the riders");
    std::vector<Rigidbody*> bikes;
    for (game::RiderRagdoll* r : race.engine.FindComponents<game::RiderRagdoll>())
        if (Rigidbody* bike = BikeOf(*r)) {
            bikes.push_back(bike);
            r->SetEnabled(ragdolls);
        }
    if (bikes.size() != 6) return state.SkipWithError("the race has not six riders on bikes");
    const auto fallen = [&] { return std::count_if(bikes.begin(), bikes.end(), [](const Rigidbody* b) { return Fallen(*b); }); };
    std::vector<double> downMs, ridingMs;
    for (auto _ : state) {
        const double from = race.engine.GetTime().GameTime();
        double nextTip = from + 1;
        const auto start = Clock::now();
        while (race.engine.GetTime().GameTime() - from < kRaceSeconds && !RaceHost::Finished()) {
            if (race.engine.GetTime().GameTime() >= nextTip) {
                nextTip += kTipEvery;
                for (int i = 0; i < down; ++i) {
                    Rigidbody* bike = bikes[static_cast<size_t>(i)];
                    const glm::vec3 forward = bike->Rotation() * glm::vec3(0, 0, 1);
                    bike->SetRotation(glm::angleAxis(glm::radians(80.0f), forward) * bike->Rotation());
                }
            }
            const auto before = fallen();
            const double cpuBefore = ThreadMs();
            race.world.Frame();
            const double ms = ThreadMs() - cpuBefore;
            // The frames of the falls and the put-backs themselves (bodies joining and leaving) aside.
            const auto after = fallen();
            if (down > 0 && before == down && after == down) downMs.push_back(ms);
            if (before == 0 && after == 0) ridingMs.push_back(ms);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if ((down > 0 && downMs.empty()) || ridingMs.empty()) return state.SkipWithError("no frame with the riders down, or none riding");
    const auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return 1000 * sum / static_cast<double>(v.size());
    };
    state.counters["cpu_us_per_frame_riding"] = mean(ridingMs);
    if (down > 0) {
        state.counters["down_frames"] = static_cast<double>(downMs.size());
        state.counters["cpu_us_per_frame_down"] = mean(downMs);
        state.counters["cpu_p95_us_down"] = 1000 * Percentile(downMs, 0.95);
    }
}
BENCHMARK_CAPTURE(BM_RaceFramesFallen, headless_dirt_1_none_down, 1, 1, 0, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFramesFallen, headless_dirt_1_one_thrown, 1, 1, 1, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFramesFallen, headless_dirt_1_three_thrown, 1, 1, 3, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFramesFallen, headless_dirt_1_six_thrown, 1, 1, 6, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RaceFramesFallen, headless_dirt_1_six_down_no_ragdolls, 1, 1, 6, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// From the load being asked for at the level selection to the race's first frame (drawn, when
// drawing). Each iteration goes there and, untimed, back.
void BM_RaceLoad(benchmark::State& state, int mode, int level, bool drawn) {
    RaceHost race(mode, level, drawn);
    const std::string from = "2_LevelSelection", to = SceneOf(mode);
    if (!race.engine.LoadSceneNow(from)) return state.SkipWithError("cannot load the level selection");
    for (int i = 0; i < 5; ++i) race.world.Frame();
    int frames = 0;
    for (auto _ : state) {
        race.engine.LoadSceneAsync(to);
        while (race.engine.ActiveScene().Name() != to) {
            race.world.Frame();
            ++frames;
        }
        race.world.Frame();
        if (drawn) gl::Finish();
        state.PauseTiming();
        race.engine.LoadSceneNow(from);
        race.world.Frame();
        state.ResumeTiming();
    }
    state.counters["load_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_RaceLoad, headless_dirt_1, 1, 1, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, headless_dirt_12, 1, 12, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, headless_snow_1, 2, 1, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, headless_snow_12, 2, 12, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, headless_playscreen_1, kPlayscreen, 1, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, drawn_dirt_1, 1, 1, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, drawn_dirt_12, 1, 12, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, drawn_snow_1, 2, 1, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RaceLoad, drawn_snow_12, 2, 12, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pm
BENCHMARK_MAIN();
