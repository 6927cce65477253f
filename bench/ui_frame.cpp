// A UI screen of 200 elements drawn offscreen at 1280x720, and the time from a tap to its click.
#include <chrono>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/object/Engine.h"
#include "engine/platform/GlFunctions.h"
#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderOverlay.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace pm;

// Panels with labelled buttons on every other one (200 elements: 100 panels, 50 buttons, 50 labels),
// a tenth of the panels filled radially.
std::vector<ui::Button*> BuildScreen(Engine& engine, ui::UiSystem& uiSystem, int elements = 200) {
    Object& c = engine.CreateObject("Canvas");
    c.AddComponent<ui::RectTransform>();
    c.AddComponent<ui::Canvas>();
    auto font = uiSystem.Fonts().Get(ui::kDefaultFontPath);
    std::vector<ui::Button*> buttons;
    for (int i = 0; i < elements / 2; ++i) {
        Object& panel = engine.CreateObject("Panel", &c.GetTransform());
        panel.AddComponent<ui::RectTransform>().Anchors({0, 0}, {0, 0}).Pivot({0, 0})
            .At({static_cast<float>(i % 10) * 190.0f + 5, static_cast<float>(i / 10) * 105.0f + 5}).Size({180, 100});
        auto& image = panel.AddComponent<ui::Image>();
        image.color = {0.2f, 0.3f, 0.4f, 1};
        if (i % 10 == 0) {
            image.fillMethod = ui::FillMethod::Radial360;
            image.fillAmount = 0.7f;
        }
        if (i % 2 == 0) {
            Object& b = engine.CreateObject("BtnLevel " + std::to_string(i / 2), &panel.GetTransform());
            b.AddComponent<ui::RectTransform>().Anchors({0.1f, 0.1f}, {0.9f, 0.9f}).Size({0, 0});
            b.AddComponent<ui::Image>().color = {0.9f, 0.5f, 0.1f, 1};
            buttons.push_back(&b.AddComponent<ui::Button>());
            Object& label = engine.CreateObject("Label", &b.GetTransform());
            label.AddComponent<ui::RectTransform>().Stretch();
            auto& text = label.AddComponent<ui::Text>();
            text.font = font;
            text.fontSize = 28;
            text.text = "Level " + std::to_string(i / 2 + 1);
            text.effect = ui::TextEffect::Outline;
        }
    }
    return buttons;
}

void BM_UiScreenFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Log::SetStderr(false);
    WindowOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    Window window(options);
    RenderDevice device;
    StepClock clock;
    {
        Engine engine(clock);
        RenderSystem render(engine, &device);
        render.SetScreenSize({1280, 720});
        Input input;
        ui::UiSystem uiSystem(engine, input);
        ui::UiRenderOverlay overlay(uiSystem, render);
        BuildScreen(engine, uiSystem, static_cast<int>(state.range(0)));
        for (int i = 0; i < 3; ++i) {  // glyphs rasterised, textures uploaded
            clock.Step();
            engine.Frame();
        }
        gl::Finish();
        for (auto _ : state) {
            clock.Step();
            engine.Frame();
            gl::Finish();  // the frame is drawn, not just queued
        }
        state.counters["triangles"] = render.LastFrame().triangles;
        state.counters["draw_calls"] = render.LastFrame().drawCalls;
    }
}
// Arg 0 is the render system's own frame (no UI): the difference is what the 200 elements cost.
BENCHMARK(BM_UiScreenFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the draw list alone (no GL): the UI's own share of a frame.
void BM_UiDrawList200Elements(benchmark::State& state) {
    Log::SetStderr(false);
    StepClock clock;
    Engine engine(clock);
    Input input;
    ui::UiSystem uiSystem(engine, input);
    uiSystem.SetScreenSize({1280, 720});
    BuildScreen(engine, uiSystem);
    uiSystem.BuildDrawList();
    for (auto _ : state) benchmark::DoNotOptimize(uiSystem.BuildDrawList().vertices.size());
}
BENCHMARK(BM_UiDrawList200Elements)->Unit(benchmark::kMicrosecond);

// From a finger's down and up entering the input service to the click listener, on the 200-element
// screen: the frame's input step (hit-testing the down and the up, delivering the events).
void BM_TapToClickListener(benchmark::State& state) {
    Log::SetStderr(false);
    StepClock clock;
    Engine engine(clock);
    Input input;
    ui::UiSystem uiSystem(engine, input);
    uiSystem.SetScreenSize({1280, 720});
    auto buttons = BuildScreen(engine, uiSystem);
    ui::Button& target = *buttons.back();
    glm::vec2 centre = *uiSystem.ScreenCentreOf(target.GetObject());
    std::chrono::steady_clock::time_point injected, clicked;
    int clicks = 0;
    target.onClick.AddListener([&] {
        clicked = std::chrono::steady_clock::now();
        ++clicks;
    });
    double totalMicros = 0;
    for (auto _ : state) {
        injected = std::chrono::steady_clock::now();
        uiSystem.Injected().PointerDown(centre, 1);
        uiSystem.Injected().PointerUp(centre, 1);
        input.BeginFrame();
        uiSystem.ProcessPointerEvents();
        totalMicros += std::chrono::duration<double, std::micro>(clicked - injected).count();
    }
    if (clicks != static_cast<int>(state.iterations())) state.SkipWithError("a tap did not click");
    state.counters["tap_to_click_us"] = totalMicros / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TapToClickListener)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
