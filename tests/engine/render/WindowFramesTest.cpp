// Frames shown in a window: one that would show what the window shows already is neither drawn
// nor swapped, and every change to what it shows draws it again.
#include <functional>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/engine/render/RenderFixture.h"

namespace pm {
namespace {

// What the overlay draws each frame: a backdrop, and one textured quad that the cases change.
struct Picture {
    PixelRect rect{20, 20, 40, 30};
    glm::vec4 color{1, 0, 0, 1};
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255), "Probe");
    bool second = false;
};

struct WindowFrames : ::testing::Test {
    WindowFrames() {
        WindowOptions options;
        options.headless = true;
        options.width = 160;
        options.height = 120;
        window = std::make_unique<Window>(options);
        testing::PinGlDriverLibraries();
        device = std::make_unique<RenderDevice>();
        engine = std::make_unique<Engine>(clock);
        render = std::make_unique<RenderSystem>(*engine, device.get(), window.get());
        RenderQuality multisampled;  // what a scene of cameras would draw with: no bearing on overlays
        multisampled.msaaSamples = 4;
        multisampled.shadowMapSize = 0;
        render->SetQuality(multisampled);
        // Of a fixed size: a larger window shows more than the quads cover.
        render->AddOverlay(0, [this](ScreenQuads& quads, glm::ivec2) {
            quads.Draw({0, 0, 160, 120}, {0, 0, 1, 1});
            quads.Draw(picture.rect, picture.color, picture.texture);
            if (picture.second) quads.Draw({100, 80, 10, 10}, {0, 1, 0, 1});
        });
    }
    ~WindowFrames() override {
        render.reset();
        engine.reset();
        device.reset();
    }
    // Whether the next frame was drawn.
    bool Drawn() {
        clock.Step();
        engine->Frame();
        return render->LastFrame().drawn;
    }

    Picture picture;
    StepClock clock;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<RenderSystem> render;
};

TEST_F(WindowFrames, AStillFrameIsKeptAndEveryChangeIsDrawnOnce) {
    ASSERT_TRUE(Drawn());
    EXPECT_FALSE(Drawn());
    EXPECT_FALSE(Drawn());
    EXPECT_EQ(render->LastFrame().drawCalls, 0);

    struct Change {
        const char* what;
        std::function<void(WindowFrames&)> apply;
    };
    const Change changes[] = {
        {"a quad moved by a pixel", [](WindowFrames& f) { f.picture.rect.x += 1; }},
        {"a quad's colour", [](WindowFrames& f) { f.picture.color.a = 0.5f; }},
        {"a quad added", [](WindowFrames& f) { f.picture.second = true; }},
        {"a quad removed", [](WindowFrames& f) { f.picture.second = false; }},
        {"another texture", [](WindowFrames& f) {
             f.picture.texture = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255), "Other");
         }},
        {"the texture's pixels applied", [](WindowFrames& f) {
             f.picture.texture->SetPixel(0, 0, glm::u8vec4(0, 0, 0, 255));
             f.picture.texture->Apply();
         }},
        {"the texture's filtering", [](WindowFrames& f) { f.picture.texture->filter = FilterMode::Point; }},
        {"the window resized", [](WindowFrames& f) { SDL_SetWindowSize(f.window->Handle(), 200, 120); }},
        {"the window exposed", [](WindowFrames& f) {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.windowID = SDL_GetWindowID(f.window->Handle());
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
             f.window->PumpEvents({});
         }},
    };
    for (const Change& c : changes) {
        c.apply(*this);
        EXPECT_TRUE(Drawn()) << c.what;
        EXPECT_GT(render->LastFrame().drawCalls, 0) << c.what;
        EXPECT_FALSE(Drawn()) << "the frame after " << c.what;
    }
}

// A frame of overlays alone draws again only the area around the quads that changed, and shows the
// same pixels a whole redraw would.
TEST_F(WindowFrames, OnlyTheAreaOfChangedQuadsIsDrawnAgain) {
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(render->LastFrame().redrawn, PixelArea(0, 0, 160, 120));

    picture.rect.x += 10;  // from x 20..60 to 30..70, y 20..50
    ASSERT_TRUE(Drawn());
    const PixelArea moved = render->LastFrame().redrawn;
    EXPECT_EQ(moved, PixelArea(19, 19, 52, 32)) << "the old and the new place, a pixel around";
    auto partial = render->CaptureScreen();
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(testing::At(*partial, 25, 30), glm::ivec4(0, 0, 255, 255)) << "the place it left shows the backdrop";
    EXPECT_EQ(testing::At(*partial, 65, 30), glm::ivec4(255, 0, 0, 255));

    // The window exposed: everything is drawn again, to the same pixels.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window->Handle());
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    window->PumpEvents({});
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(render->LastFrame().redrawn, PixelArea(0, 0, 160, 120));
    auto whole = render->CaptureScreen();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Pixels(), partial->Pixels());

    picture.second = true;  // another quad: the list no longer lines up with what is shown
    ASSERT_TRUE(Drawn());
    EXPECT_EQ(render->LastFrame().redrawn, PixelArea(0, 0, 160, 120));
}

TEST_F(WindowFrames, CamerasAreDrawnEveryFrameAndTheScreenCanBeCaptured) {
    Drawn();
    Object& o = engine->CreateObject("Camera");
    Camera& camera = o.AddComponent<Camera>();
    camera.clearFlags = ClearFlags::SolidColor;
    camera.backgroundColor = {0, 1, 0, 1};
    EXPECT_TRUE(Drawn());
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(render->LastFrame().cameras, 1);
    o.SetActive(false);
    EXPECT_TRUE(Drawn());
    EXPECT_FALSE(Drawn());

    // A still frame kept on screen is what a capture reads: the backdrop and the red quad.
    auto shot = render->CaptureScreen();
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->Width(), 160);
    EXPECT_EQ(testing::At(*shot, 5, 5), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(testing::At(*shot, 30, 30), glm::ivec4(255, 0, 0, 255));
    EXPECT_FALSE(Drawn());
}

}  // namespace
}  // namespace pm
