// The menus on the software renderer, offscreen at a phone's 1280x720: the time of one frame of
// each menu scene with what the heap holds then, and of each scene switch the menus make (the
// asynchronous load's frames, the switch and the new scene's first frame), without the waits the
// controllers put before a load.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"
#include "bench/support/BenchWorld.h"
#include "engine/object/Engine.h"
#include "engine/platform/GlFunctions.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameManager.h"

namespace pm {
namespace {

// The game as the headless host runs it, drawing every frame.
struct MenuHost {
    bench::DrawnWorld drawn;
    game::World& world = drawn.Get();
    Engine* engine = &world.GetEngine();
    RenderSystem* render = &world.GetBackends().Render();

    void Frame() { world.Frame(); }
};

void BM_MenuFrame(benchmark::State& state, std::string scene, int mode) {
    MenuHost host;
    game::GameManager::Instance().Mode = mode;
    if (!host.engine->LoadSceneNow(scene)) return state.SkipWithError(("cannot load " + scene).c_str());
    for (int i = 0; i < 5; ++i) host.Frame();  // glyphs rasterised, textures uploaded
    for (auto _ : state) {
        host.Frame();
        gl::Finish();  // the frame is drawn, not just queued
    }
    state.counters["draw_calls"] = host.render->LastFrame().drawCalls;
    state.counters["triangles"] = host.render->LastFrame().triangles;
    state.counters["heap_MB"] = bench::HeapInUseMB();
}
BENCHMARK_CAPTURE(BM_MenuFrame, main_menu, std::string("0_MainMenu"), 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MenuFrame, mode_selection, std::string("1_ModeSelection"), 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MenuFrame, level_selection, std::string("2_LevelSelection"), 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the load being asked for to the first drawn frame of the new scene. Each iteration goes
// there and, untimed, back.
void BM_SceneSwitch(benchmark::State& state, std::string from, std::string to) {
    MenuHost host;
    if (!host.engine->LoadSceneNow(from)) return state.SkipWithError(("cannot load " + from).c_str());
    for (int i = 0; i < 5; ++i) host.Frame();
    int frames = 0;
    for (auto _ : state) {
        host.engine->LoadSceneAsync(to);
        while (host.engine->ActiveScene().Name() != to) {
            host.Frame();
            ++frames;
        }
        host.Frame();  // the new scene's start and first drawing
        gl::Finish();
        state.PauseTiming();
        host.engine->LoadSceneNow(from);
        host.Frame();
        state.ResumeTiming();
    }
    state.counters["load_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_SceneSwitch, main_menu_to_mode_selection, std::string("0_MainMenu"), std::string("1_ModeSelection"))
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneSwitch, mode_selection_to_level_selection, std::string("1_ModeSelection"), std::string("2_LevelSelection"))
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneSwitch, level_selection_to_mode_selection, std::string("2_LevelSelection"), std::string("1_ModeSelection"))
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SceneSwitch, mode_selection_to_main_menu, std::string("1_ModeSelection"), std::string("0_MainMenu"))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pm
BENCHMARK_MAIN();
