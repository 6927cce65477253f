// The garage ("3_GarageSelection") on the software renderer, offscreen at a phone's 1280x720: the
// time of one frame (3D workshop, turning stand, bike, sparks and the UI) with its draw calls and
// triangles, and the process's peak memory once the garage has been up for a while.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentMixer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"
#include "engine/ui/UiRenderOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Analytics.h"
#include "game/core/Prefs.h"
#include "packages/analytics/AnalyticsService.h"
#include "game/core/SoundBank.h"
#include "game/scenes/GameScenes.h"

namespace pm {
namespace {

void BM_GarageFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "pm_garage_bench";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        const double before = bench::ResidentMB();
        WindowOptions options;
        options.headless = true;
        options.width = 1280;
        options.height = 720;
        Window window(options);
        RenderDevice device;
        Store store(data);
        game::BindPrefs(&store);
        StepClock clock;
        Engine engine(clock, game::MakeSceneTable());
        engine.Provide<Store>(&store);
        Input input;
        ui::UiSystem ui(engine, input);
        RenderSystem render(engine, &device, &window);
        render.SetScreenSize({1280, 720});
        ui::UiRenderOverlay overlay(ui, render);
        SilentMixer mixer;
        AudioListener listener(engine, mixer);
        game::SoundBank sounds(mixer.Format());
        engine.Provide<game::SoundBank>(&sounds);
        analytics::AnalyticsService events(analytics::AnalyticsOptions{.clockMicros = [&clock] { return clock.NowMicros(); }},
                                           std::make_unique<analytics::MemorySink>());
        events.Initialize();
        game::Analytics::Bind(&events);
        engine.AddSystem(FramePhase::Commit, [&] { store.CommitFrame(); });

        if (!engine.LoadSceneNow("3_GarageSelection")) {
            state.SkipWithError("the garage scene did not load");
            return;
        }
        // Uploads, shader compiles and the sparks' first swell out of the way.
        bench::TimeDrawnFrames(state, engine, clock, render, 120);
        state.counters["resident_MB_before"] = before;
        state.counters["resident_MB_in_garage"] = bench::ResidentMB();
        engine.Shutdown();
        game::Analytics::Bind(nullptr);
        game::BindPrefs(nullptr);
    }
    std::filesystem::remove_all(data);
}

// One run of a fixed length, so the peak belongs to one garage and not to repeated set-ups.
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();
