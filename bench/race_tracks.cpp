// A race scene's track content: BuildRaceTracks on a level's generated track (meshes, colliders,
// textures, gates, props), timed without the generation (bench/tracks_generate.cpp times that),
// with the heap it leaves; then tracks drawn at 1280x720 offscreen from behind the start grid, before
// a jump and before a drop.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/support/BenchSupport.h"
#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/RaceSceneParts.h"
#include "game/tracks/TrackGenerator.h"
#include "game/tracks/TrackLevels.h"

namespace pm {
namespace {

using tracks::TrackMode;

game::RaceSceneParts Parts(Engine& engine, TrackMode mode, int level, int quality,
                           std::shared_ptr<const tracks::Track> track) {
    return {.engine = engine, .mode = mode, .level = level, .quality = quality, .track = std::move(track)};
}

// range(0): mode (1 dirt, 2 snow); range(1): level; range(2): quality level.
void BuildTracks(benchmark::State& state) {
    // The range values become a TrackMode by a plain cast, so the numbers in Args must be the
    // enumerators' own values.
    const auto mode = static_cast<TrackMode>(state.range(0));
    const int level = static_cast<int>(state.range(1)), quality = static_cast<int>(state.range(2));
    // Generated once, ahead of the loop, and shared as const by every iteration, so the timings
    // hold only the building.
    const auto track = std::make_shared<const tracks::Track>(tracks::GenerateTrack(tracks::LevelTrackParams(mode, level)));
    double heapMB = 0;
    for (auto _ : state) {
        // The loop enters with the timer running. It is stopped while a fresh engine is set up,
        // runs for the build and the first frame, and is stopped again before the inner scope
        // closes, so that tearing the scene down isn't counted either.
        state.PauseTiming();
        {
            StepClock clock;
            Engine engine(clock);
            PhysicsSystem physics(engine);
            RenderSystem render(engine, nullptr);
            // Read once the engine and its systems exist, so their own memory stays out of the
            // difference.
            const double before = bench::HeapInUseMB();
            state.ResumeTiming();
            auto parts = Parts(engine, mode, level, quality, track);
            engine.BuildObjects([&] { game::BuildRaceTracks(parts); });
            // Levels count from 1 and lPlay from 0: level 12 switches on entry 11.
            parts.lPlay[static_cast<size_t>(level - 1)]->SetActive(true);
            clock.Step();
            engine.Frame();  // the colliders join the world
            state.PauseTiming();
            // Taken while the scene is still alive. Each iteration overwrites the figure, so the
            // counter reports the last one.
            heapMB = bench::HeapInUseMB() - before;
        }
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heapMB;
}
BENCHMARK(BuildTracks)
    ->ArgNames({"mode", "level", "quality"})
    ->Args({1, 1, 3})
    ->Args({1, 12, 3})
    ->Args({1, 12, 0})
    ->Args({1, 12, 5})
    ->Args({2, 12, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Where the camera stands: behind the grid, before the first jump, before the first drop.
enum class View { Grid, Jump, Drop };

// A camera 4 m above the centre line, 25 m before `distance`, looking 20 m past it.
void AimAlongTheLine(Transform& eye, const tracks::Track& track, float distance) {
    // For a ramp starting at 100 m the eye stands over the line at 75 m and looks at a point 1 m
    // above it at 120 m.
    const tracks::CentreSample from = track.SampleAt(distance - 25.0f), to = track.SampleAt(distance + 20.0f);
    eye.SetPosition(from.position + glm::vec3(0, 4.0f, 0));
    eye.LookAt(to.position + glm::vec3(0, 1.0f, 0));
}

// range(0): mode; range(1): level; range(2): quality; range(3): View.
void DrawnTrack(benchmark::State& state) {
    // Set before the window is made, because SDL picks its video driver when video starts; the
    // final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto mode = static_cast<TrackMode>(state.range(0));
    const int level = static_cast<int>(state.range(1)), quality = static_cast<int>(state.range(2));
    const auto view = static_cast<View>(state.range(3));
    WindowOptions options;
    options.headless = true;
    Window window(options);
    RenderDevice device;
    StepClock clock;
    Engine engine(clock);
    PhysicsSystem physics(engine);
    // Locals are destroyed in reverse order, so the render system goes before the engine, device
    // and window it was given.
    RenderSystem render(engine, &device, &window);
    render.SetQuality(RenderQualityFor(quality));
    Input input;
    ui::UiSystem ui(engine, input);  // the fonts the start board is lettered in
    auto parts = Parts(engine, mode, level, quality,
                       std::make_shared<const tracks::Track>(tracks::GenerateTrack(tracks::LevelTrackParams(mode, level))));
    const tracks::Track& track = *parts.track;
    // The views below take front() of these lists, which is undefined on an empty one, so a track
    // without the feature is reported and left before the loop starts.
    if ((view == View::Jump && track.jumps.empty()) || (view == View::Drop && track.drops.empty())) {
        state.SkipWithError("the track has no such place");
        return;
    }
    engine.BuildObjects([&] {
        game::BuildRaceTracks(parts);
        parts.lPlay[static_cast<size_t>(level - 1)]->SetActive(true);
        Object& eye = engine.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        switch (view) {
            case View::Grid: {
                const tracks::GridSlot& last = track.grid.back();
                // 9 m behind the last grid slot and 3.2 m up, looking 20 m past the start line, so
                // the view runs over the grid and along the first stretch.
                eye.GetTransform().SetPosition(last.position - last.forward * 9.0f + glm::vec3(0, 3.2f, 0));
                eye.GetTransform().LookAt(track.start.line.position + track.start.line.forward * 20.0f + glm::vec3(0, 1.5f, 0));
                break;
            }
            case View::Jump: AimAlongTheLine(eye.GetTransform(), track, track.jumps.front().rampStart); break;
            case View::Drop: AimAlongTheLine(eye.GetTransform(), track, track.drops.front().from); break;
        }
        // Parts() leaves drawDistance unset, so it is read only after BuildRaceTracks has worked
        // on parts.
        eye.AddComponent<Camera>().farClipPlane = parts.drawDistance;
    });
    bench::TimeDrawnFrames(state, engine, clock, render, 3);
    // In the order of View, whose value indexes it: a last argument of 1 is View::Jump and gives
    // "jump".
    static constexpr const char* kViews[] = {"grid", "jump", "drop"};
    // With PM_TRACK_SHOT naming a folder, the last frame is saved once timing is over; arguments
    // 2, 12, 3, 2 give track_snow_12_q3_drop.png. An empty capture writes nothing.
    if (const char* dir = std::getenv("PM_TRACK_SHOT"))
        if (const auto shot = render.CaptureScreen())
            WritePng(*shot, fmt::format("{}/track_{}_{}_q{}_{}.png", dir, mode == TrackMode::Snow ? "snow" : "dirt", level,
                                        quality, kViews[static_cast<int>(view)]));
}
// Real time also counts waiting and work on other threads, which the calling thread's CPU time
// would miss.
BENCHMARK(DrawnTrack)
    ->ArgNames({"mode", "level", "quality", "view"})
    ->Args({1, 3, 3, 0})
    ->Args({2, 5, 3, 0})
    ->Args({1, 12, 0, 0})
    ->Args({1, 8, 3, 1})
    ->Args({2, 12, 3, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();
