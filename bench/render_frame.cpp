// Frames of a 3D scene of N lit meshes (boxes, spheres, cylinders, capsules over a terrain, with a
// sun, sky, fog and dust) offscreen at 1280x720 on whatever GL the offscreen driver gives (Mesa's
// software renderer here). Prints ms a frame, draw calls, triangles and the process's peak memory.

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/BenchSupport.h"

#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "examples/render_demo/DemoScene.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace pm {
namespace {

void BM_Frame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const int meshes = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    WindowOptions options;
    options.headless = true;
    Window window(options);
    RenderDevice device;
    StepClock clock;
    Engine engine(clock);
    RenderSystem render(engine, &device, &window);
    render.SetQuality(RenderQualityFor(quality));
    BuildRenderDemo(engine);

    const std::shared_ptr<Mesh> shapes[] = {Meshes::Box({1, 1, 1}), Meshes::Sphere(0.5f, 16, 10),
                                            Meshes::Cylinder(0.4f, 1.2f, 12), Meshes::Capsule(0.3f, 1.2f, 12)};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>(Shader::Standard());
        m->SetColor({0.3f + 0.08f * i, 0.8f - 0.07f * i, 0.4f + 0.05f * (i % 3), 1});
        materials.push_back(m);
    }
    // A field of objects on both sides of the track, in view of the main camera.
    engine.BuildObjects([&] {
        const int perRow = 30;
        for (int i = 0; i < meshes; ++i) {
            const int row = i / perRow, col = i % perRow;
            const float side = col < perRow / 2 ? -1.0f : 1.0f;
            const float x = side * (7.0f + (col % (perRow / 2)) * 1.6f);
            Object& o = engine.CreateObject("Prop");
            o.GetTransform().SetPosition({x, 0.6f, 2.0f + row * (meshes > 300 ? 0.9f : 6.0f)});
            o.AddComponent<MeshRenderer>(shapes[i % 4], materials[i % 8]);
        }
    });
    bench::TimeDrawnFrames(state, engine, clock, render, 3);  // uploads and shader compiles out of the way
}

BENCHMARK(BM_Frame)
    ->ArgNames({"meshes", "quality"})
    ->Args({300, 3})
    ->Args({3000, 3})
    ->Args({300, 0})
    ->Args({3000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace pm

BENCHMARK_MAIN();
