#pragma once
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace pm::testing {

// SDL unloads the GL driver with the window, and LeakSanitizer cannot name memory of an unloaded
// library, so its suppressions for Mesa would not apply: keep the driver's libraries loaded.
inline void PinGlDriverLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            for (const char* part : {"mesa", "_dri", "LLVM", "gallium", "glapi", "EGL"})
                if (name && std::strstr(name, part)) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// An offscreen window on the software renderer, a device, an engine and its render system.
struct RenderFixture {
    explicit RenderFixture(int width = 320, int height = 240) {
        WindowOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        window = std::make_unique<Window>(options);
        PinGlDriverLibraries();
        device = std::make_unique<RenderDevice>();
        engine = std::make_unique<Engine>(clock);
        render = std::make_unique<RenderSystem>(*engine, device.get());
        render->SetScreenSize({width, height});
        RenderQuality flat;
        flat.shadowMapSize = 0;
        flat.msaaSamples = 1;
        flat.resolutionScale = 1.0f;
        render->SetQuality(flat);
    }
    ~RenderFixture() {
        render.reset();
        engine.reset();
        device.reset();
    }
    std::shared_ptr<Texture> Frame() {
        clock.Step();
        engine->Frame();
        return render->CaptureScreen();
    }

    StepClock clock;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
};

}  // namespace pm::testing
