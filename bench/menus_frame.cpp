// The menus on the software renderer, offscreen at a phone's 1280x720: the time of one frame of
// each menu scene, and of each scene switch the menus make (the asynchronous load's frames, the
// switch and the new scene's first frame), without the waits the controllers put before a load.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SilentMixer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlFunctions.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Store.h"
#include "engine/ui/UiRenderOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Analytics.h"
#include "game/core/GameManager.h"
#include "game/core/Prefs.h"
#include "game/core/SoundBank.h"
#include "game/scenes/GameScenes.h"
#include "packages/analytics/AnalyticsService.h"

namespace pm {
namespace {

// The game as the headless host runs it, drawing every frame: window, renderer, UI, audio, store.
struct MenuHost {
    std::filesystem::path data;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;
    StepClock clock;
    std::unique_ptr<Store> store;
    std::unique_ptr<Application> app;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
    Input input;
    std::unique_ptr<ui::UiSystem> ui;
    std::unique_ptr<ui::UiRenderOverlay> overlay;
    SilentMixer mixer;
    std::unique_ptr<AudioListener> listener;
    std::unique_ptr<game::SoundBank> bank;
    std::unique_ptr<analytics::AnalyticsService> analytics;

    MenuHost() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Log::SetStderr(false);
        data = std::filesystem::temp_directory_path() / ("pm_menus_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        {
            WindowOptions options;
            options.headless = true;
            options.width = 1280;
            options.height = 720;
            options.vsync = false;
            window = std::make_unique<Window>(options);
            device = std::make_unique<RenderDevice>();
        }
        store = std::make_unique<Store>(data);
        app = std::make_unique<Application>(Application::Options{.dataFolder = data, .memoryMB = 4096});
        engine = std::make_unique<Engine>(clock, game::MakeSceneTable());
        engine->Provide<Store>(store.get());
        engine->Provide<Application>(app.get());
        game::BindPrefs(store.get());
        engine->AddSystem(FramePhase::Commit, [this] { store->CommitFrame(); });
        render = std::make_unique<RenderSystem>(*engine, device.get());
        render->SetScreenSize({1280, 720});
        ui = std::make_unique<ui::UiSystem>(*engine, input);
        ui->SetScreenSize({1280, 720});
        overlay = std::make_unique<ui::UiRenderOverlay>(*ui, *render);
        listener = std::make_unique<AudioListener>(*engine, mixer);
        bank = std::make_unique<game::SoundBank>(mixer.Format());
        engine->Provide<game::SoundBank>(bank.get());
        analytics = std::make_unique<analytics::AnalyticsService>(
            analytics::AnalyticsOptions{.clockMicros = [this] { return clock.NowMicros(); }},
            std::make_unique<analytics::MemorySink>());
        game::Analytics::Bind(analytics.get());
    }
    ~MenuHost() {
        engine->Shutdown();
        overlay.reset();
        ui.reset();
        render.reset();
        engine.reset();
        game::Analytics::Bind(nullptr);
        game::BindPrefs(nullptr);
        store.reset();
        std::filesystem::remove_all(data);
    }
    void Frame() {
        clock.Step();
        engine->Frame();
    }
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
