// render_demo: the renderer's demo scene in a window, until the window is closed.
// `render_demo --screenshot FILE` draws it offscreen instead (no display needed) and saves its 30th
// frame as a PNG.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "examples/render_demo/DemoScene.h"

int main(int argc, char** argv) {
    using namespace pm;
    const bool screenshot = argc == 3 && std::string(argv[1]) == "--screenshot";
    if (argc != 1 && !screenshot) {
        fmt::print(stderr, "usage: {} [--screenshot FILE]\n", argv[0]);
        return 2;
    }
    try {
        WindowOptions options;
        options.title = "Powder & Mud: render demo";
        options.headless = screenshot;
        Window window(options);
        RenderDevice device;
        // The screenshot steps a fixed 1/60 s a frame, so that it shows the same dust every time.
        StepClock steps;
        MonotonicClock wall;
        Engine engine(screenshot ? static_cast<Clock&>(steps) : wall);
        RenderSystem render(engine, &device, screenshot ? nullptr : &window);
        render.SetScreenSize(window.DrawableSize());
        render.SetQuality(RenderQualityFor(3));
        BuildRenderDemo(engine);

        if (screenshot) {
            for (int frame = 0; frame < 30; ++frame) {
                steps.Step();
                engine.Frame();
            }
            const std::shared_ptr<Texture> shot = render.CaptureScreen();
            if (!shot) throw std::runtime_error("the frame could not be read back");
            WritePng(*shot, argv[2]);
            fmt::print("saved {}\n", argv[2]);
            return 0;
        }
        const AppEvents events = AppEventsFor(engine);
        while (window.PumpEvents(events) && !engine.QuitRequested()) engine.Frame();
        return 0;
    } catch (const std::exception& e) {
        fmt::print(stderr, "render_demo: {}\n", e.what());
        return 1;
    }
}
