/*
 * Draws small scenes on a real offscreen device and checks the pixels that come back. A typical
 * test builds a RenderFixture, 320x240 unless told otherwise, adds a camera and boxes through the
 * helpers, and calls Frame(), which steps the clock, runs the engine and captures the screen. It
 * then reads the picture through At or RedBounds, both counting y from the bottom like the
 * camera's screen points, so expected and drawn positions compare directly. The fixture turns
 * shadows and multisampling off and renders at full scale, which keeps box edges sharp enough to
 * measure to about a pixel.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <spng.h>

#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

using testing::At;
using testing::RenderFixture;

// Unlit, so the colour set here is the colour expected in the picture. Each call makes a new
// material, so a test can change one without touching another box.
std::shared_ptr<Material> Flat(glm::vec4 color) {
    auto m = std::make_shared<Material>(Shader::Unlit());
    m->SetColor(color);
    return m;
}

// The camera is never rotated and looks along +Z, so a box must have a larger z than the camera to
// be seen. The black background lets one colour channel tell a box from what is behind it.
Camera& AddCamera(Engine& engine, glm::vec3 position, bool ortho) {
    Object& o = engine.CreateObject("Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(position);
    Camera& c = o.AddComponent<Camera>();
    c.orthographic = ortho;
    c.clearFlags = ClearFlags::SolidColor;
    c.backgroundColor = {0, 0, 0, 1};
    return c;
}

// The position is the centre of the box, so the face towards the camera lies half of size.z nearer
// than position.z.
Object& AddBox(Engine& engine, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material) {
    Object& o = engine.CreateObject("Box");
    o.GetTransform().SetPosition(position);
    o.AddComponent<MeshRenderer>(Meshes::Box(size), std::move(material));
    return o;
}

// The bounding rectangle (x0, y0, x1, y1 inclusive, from the bottom-left) of pixels whose red is high.
glm::ivec4 RedBounds(const Texture& t) {
    // Starts inside out, so the first red pixel sets all four sides. With no red at all it stays
    // (width, height, -1, -1), which fails the callers' checks instead of passing for a tiny box.
    glm::ivec4 b(t.Width(), t.Height(), -1, -1);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (At(t, x, y).r > 128) b = {std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y)};
    return b;
}

TEST(Pixels, BoxInFrontOfAPerspectiveCameraLandsWhereItsProjectionSays) {
    struct Case {
        glm::vec3 position;
        float fov;
    };
    // The off-centre boxes would expose a mirrored axis or a wrong aspect ratio, which a box in
    // the middle hides.
    for (const Case& c : {Case{{0, 0, 10}, 60}, Case{{3, 1.5f, 12}, 60}, Case{{-2, -1, 6}, 40}, Case{{4, -2, 20}, 90}}) {
        SCOPED_TRACE(::testing::Message() << "box at " << c.position.x << "," << c.position.y << "," << c.position.z);
        RenderFixture f;
        Camera& cam = AddCamera(*f.engine, {0, 0, 0}, false);
        cam.fieldOfView = c.fov;
        AddBox(*f.engine, c.position, glm::vec3(1.0f), Flat({1, 0, 0, 1}));
        auto shot = f.Frame();
        // Expected: the rectangle around the projections of the box's corners.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the side on each axis: i = 5 (binary 101) gives +0.5,
            // -0.5, +0.5. All eight corners count, because an off-centre box also shows a side
            // face.
            const glm::vec3 corner = c.position + glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            const glm::vec3 s = cam.WorldToScreenPoint(corner);
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        const glm::ivec4 b = RedBounds(*shot);
        EXPECT_NEAR(b.x, lo.x, 1.5);
        EXPECT_NEAR(b.y, lo.y, 1.5);
        // RedBounds gives the last red pixel, inclusive, while the projection gives an edge:
        // columns 100 to 139 end at 140, hence the + 1.
        EXPECT_NEAR(b.z + 1, hi.x, 1.5);
        EXPECT_NEAR(b.w + 1, hi.y, 1.5);
    }
}

TEST(Pixels, OrthographicCameraMapsWorldUnitsToPixelsAsItsSizeSays) {
    struct Case {
        float orthoSize;
        glm::vec2 centre;
        glm::vec2 size;
    };
    // 320x240: 240 / (2 * size) pixels a unit.
    for (const Case& c : {Case{5, {0, 0}, {2, 2}}, Case{5, {3, -1}, {1, 3}}, Case{10, {-4, 2}, {5, 2.5f}}, Case{2, {0.5f, 0.5f}, {1, 1}}}) {
        SCOPED_TRACE(::testing::Message() << "ortho size " << c.orthoSize << " box at " << c.centre.x << "," << c.centre.y);
        RenderFixture f;
        Camera& cam = AddCamera(*f.engine, {0, 0, -10}, true);
        cam.orthographicSize = c.orthoSize;
        AddBox(*f.engine, {c.centre, 0}, {c.size, 1}, Flat({1, 0, 0, 1}));
        auto shot = f.Frame();
        // For size 5 this is 24 pixels a unit. The box at (3, -1) of size 1x3 then spans x from
        // 160 + 2.5 * 24 = 220 to 244 and y from 120 - 2.5 * 24 = 60 to 132.
        const float ppu = 240.0f / (2 * c.orthoSize);
        const glm::vec2 lo = glm::vec2(160, 120) + (c.centre - c.size * 0.5f) * ppu;
        const glm::vec2 hi = glm::vec2(160, 120) + (c.centre + c.size * 0.5f) * ppu;
        const glm::ivec4 b = RedBounds(*shot);
        EXPECT_NEAR(b.x, lo.x, 1.0);
        EXPECT_NEAR(b.y, lo.y, 1.0);
        EXPECT_NEAR(b.z + 1, hi.x, 1.0);
        EXPECT_NEAR(b.w + 1, hi.y, 1.0);
    }
}

TEST(Pixels, TextureOffsetMovesTheTexture) {
    // Left half red, right half green; a quad filling the view shows it.
    auto texture = std::make_shared<Texture>(2, 1);
    texture->SetPixel(0, 0, glm::u8vec4(255, 0, 0, 255));
    texture->SetPixel(1, 0, glm::u8vec4(0, 255, 0, 255));
    // Point sampling keeps the border between the two texels hard; blending would mix red and
    // green across it.
    texture->filter = FilterMode::Point;
    texture->Apply();
    struct Case {
        float offset;
        bool leftRed;
    };
    // An offset of 0.5 is one texel of two and swaps the halves; 1.0 is a full turn and changes
    // nothing. Both 1.0 and -0.5 also need the texture to repeat outside 0 to 1.
    for (const Case& c : {Case{0.0f, true}, Case{0.5f, false}, Case{1.0f, true}, Case{-0.5f, false}}) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset);
        RenderFixture f;
        Camera& cam = AddCamera(*f.engine, {0, 0, -10}, true);
        cam.orthographicSize = 5;
        auto m = Flat(glm::vec4(1));
        m->SetMainTexture(texture);
        m->SetMainTextureOffset({c.offset, 0});
        Object& quad = AddBox(*f.engine, {0, 0, 0}, {20, 10, 1}, m);
        (void)quad;
        auto shot = f.Frame();
        // At 24 pixels a unit the quad is 480 pixels wide, 80 beyond the screen on either side.
        // Pixel 60 therefore samples u = 140 / 480 = 0.29 and pixel 260 samples 340 / 480 = 0.71,
        // both well away from the texel border.
        const glm::ivec4 left = At(*shot, 60, 120), right = At(*shot, 260, 120);
        EXPECT_EQ(left.r > 128, c.leftRed);
        EXPECT_EQ(left.g > 128, !c.leftRed);
        EXPECT_EQ(right.r > 128, !c.leftRed);
        EXPECT_EQ(right.g > 128, c.leftRed);
    }
}

TEST(Pixels, FogDarkensWithDistance) {
    RenderFixture f;
    AddCamera(*f.engine, {0, 0, 0}, false).fieldOfView = 60;
    RenderSettings& s = f.render->Settings();
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogColor = {0, 0, 0, 1};
    s.fogStartDistance = 0;
    s.fogEndDistance = 40;
    // Three white boxes side by side at growing distances, their front faces at 5, 15 and 30 metres.
    const float distances[] = {5, 15, 30};
    std::vector<Object*> boxes;
    for (int i = 0; i < 3; ++i) {
        const float d = distances[i];
        // Offset and size both grow with the distance, so the boxes look equally large and equally
        // spaced, and none hides another.
        const float x = (i - 1) * d * 0.35f;
        boxes.push_back(&AddBox(*f.engine, {x, 0, d + 0.05f}, {0.1f * d, 0.1f * d, 0.1f}, Flat(glm::vec4(1))));
    }
    auto shot = f.Frame();
    Camera* cam = Camera::Main(*f.engine);
    // One above the largest channel value, so the first box passes the comparison below.
    int previous = 256;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 p = cam->WorldToScreenPoint(boxes[i]->GetTransform().Position() - glm::vec3(0, 0, 0.05f));
        const int value = At(*shot, int(p.x), int(p.y)).r;
        // Fog is measured along the line from the camera at the origin, not by depth. The last box
        // has x = 10.5 and z = 30, so its distance is 31.8 and its value about 52; depth alone
        // would give 64, outside the tolerance of 6.
        const float distance = glm::length(boxes[i]->GetTransform().Position() - glm::vec3(0, 0, 0.05f));
        EXPECT_NEAR(value, 255 * (1 - distance / 40), 6) << "at " << distances[i] << " m";
        EXPECT_LT(value, previous);
        previous = value;
    }
}

TEST(Pixels, RenderTargetReadBackEqualsWhatWasDrawn) {
    RenderFixture f;
    auto target = std::make_shared<RenderTexture>(64, 48, true, 1, "Probe");
    // Quads of known colours into the target, then the pixels read back, exactly.
    ScreenQuads quads;
    // The blue quad covers the whole target and must come first, since the later quads are
    // expected on top of it.
    quads.Draw({0, 0, 64, 48}, {0, 0, 1, 1});
    quads.Draw({8, 4, 16, 12}, {1, 0, 0, 1});
    quads.Draw({40, 30, 20, 10}, {0, 1, 0, 1});
    f.device->DrawScreenQuads(quads, target.get());
    auto back = f.device->ReadPixels(target.get());
    ASSERT_EQ(back->Width(), 64);
    ASSERT_EQ(back->Height(), 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            glm::ivec4 want(0, 0, 255, 255);
            // Quads are given as x, y, width, height, so the far edge is excluded: 8 + 16 = 24 is
            // already blue.
            if (x >= 8 && x < 24 && y >= 4 && y < 16) want = {255, 0, 0, 255};
            if (x >= 40 && x < 60 && y >= 30 && y < 40) want = {0, 255, 0, 255};
            ASSERT_EQ(At(*back, x, y), want) << "pixel " << x << "," << y;
        }

    // A camera rendering once into a target: the box lands in the target, not on the screen.
    Camera& cam = AddCamera(*f.engine, {0, 0, -10}, true);
    cam.targetTexture = target;
    // Disabled, so that the picture comes from the explicit Render() call, which still works on a
    // disabled camera.
    cam.SetEnabled(false);
    AddBox(*f.engine, {0, 0, 0}, {2, 2, 1}, Flat({1, 1, 0, 1}));
    cam.Render();
    auto rendered = f.device->ReadPixels(target.get());
    EXPECT_EQ(At(*rendered, 32, 24), glm::ivec4(255, 255, 0, 255));
    // Black here also shows that the camera cleared the target: this pixel was blue after the
    // quads.
    EXPECT_EQ(At(*rendered, 2, 2), glm::ivec4(0, 0, 0, 255));
}

TEST(Pixels, ADeviceMadeOnDemandDrawsTheFirstCameraRenderedAndAFailingSourceSaysWhy) {
    // A headless run's render system: the null renderer until a picture is wanted.
    RenderFixture f;
    // Takes the device away from the render system only. The fixture still owns it, and the source
    // below lends it out again as a raw pointer.
    f.render->AttachDevice(nullptr);
    f.render->SetDrawOnDemand(true);
    int made = 0;
    f.render->SetDeviceSource([&] {
        ++made;
        return f.device.get();
    });
    auto target = std::make_shared<RenderTexture>(64, 48, true, 1, "Photo");
    Camera& cam = AddCamera(*f.engine, {0, 0, -10}, true);
    cam.targetTexture = target;
    cam.SetEnabled(false);
    AddBox(*f.engine, {0, 0, 0}, {2, 2, 1}, Flat({1, 1, 0, 1}));
    // Steps the engine by hand because f.Frame() also captures the screen, and that request would
    // call the device source.
    f.clock.Step();
    f.engine->Frame();
    EXPECT_EQ(made, 0) << "frames alone make no device";

    cam.Render();
    ASSERT_EQ(made, 1);
    ASSERT_EQ(f.render->Device(), f.device.get());
    auto rendered = f.device->ReadPixels(target.get());
    EXPECT_EQ(At(*rendered, 32, 24), glm::ivec4(255, 255, 0, 255));
    EXPECT_EQ(At(*rendered, 2, 2), glm::ivec4(0, 0, 0, 255));
    EXPECT_NE(f.render->CaptureScreen(), nullptr);
    EXPECT_EQ(made, 1) << "the device is made once";

    // No display: each picture asked for says why, once, and nothing is drawn.
    f.render->AttachDevice(nullptr);
    // The source's exception must not leave Render() or CaptureScreen(); it has to end up in the
    // log instead.
    f.render->SetDeviceSource([]() -> RenderDevice* { throw RenderError("no display here"); });
    LogCapture log;
    cam.Render();
    EXPECT_EQ(f.render->CaptureScreen(), nullptr);
    const std::vector<std::string> errors = log.Errors();
    // One error from Render() and one from CaptureScreen(): a failed source is asked again for the
    // next picture.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& e : errors) EXPECT_NE(e.find("no display here"), std::string::npos) << e;
    EXPECT_EQ(f.render->Device(), nullptr);
}

std::vector<uint8_t> DecodePng(const std::vector<uint8_t>& png, uint32_t& width, uint32_t& height) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    // Zeroed, so an unreadable header yields a size of 0x0. The EXPECT checks do not return early,
    // so the context is freed after a failure too.
    spng_ihdr ihdr{};
    EXPECT_EQ(spng_get_ihdr(ctx, &ihdr), 0);
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> out(size);
    EXPECT_EQ(spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0), 0);
    spng_ctx_free(ctx);
    width = ihdr.width;
    height = ihdr.height;
    return out;
}

TEST(Pixels, PngWrittenAndDecodedHasTheSizeAndPixelsDrawn) {
    // Width and height differ and the box sits off centre, so swapped sizes or a flipped picture
    // would show.
    RenderFixture f(200, 120);
    AddCamera(*f.engine, {0, 0, -10}, true);
    AddBox(*f.engine, {1, 1, 0}, {3, 2, 1}, Flat({0.2f, 0.6f, 0.9f, 1}));
    auto shot = f.Frame();
    testing::TempDir dir;
    WritePng(*shot, (dir / "shot.png").string());
    std::ifstream in(dir / "shot.png", std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    uint32_t w = 0, h = 0;
    const auto pixels = DecodePng(png, w, h);
    EXPECT_EQ(w, 200u);
    EXPECT_EQ(h, 120u);
    // Compares every byte, so rows must be stored in the same order, top row first, in the file
    // and in the texture.
    EXPECT_EQ(pixels, shot->Pixels());
    EXPECT_THROW(WritePng(*shot, (dir / "missing" / "shot.png").string()), RenderError);
}

TEST(Pixels, ComparatorCatchesAOnePixelShift) {
    // Every call has its own window and engine. The returned picture outlives them because its
    // pixels are held in memory.
    auto render = [](float x) {
        RenderFixture f;
        Camera& cam = AddCamera(*f.engine, {x, 0, -10}, true);
        cam.orthographicSize = 5;  // 24 pixels a unit
        AddBox(*f.engine, {0, 0, 0}, {2, 2, 1}, Flat({1, 0, 0, 1}));
        return f.Frame();
    };
    const auto reference = render(0);
    const auto same = render(0);
    const auto shifted = render(1.0f / 24.0f);  // the camera one pixel to the right
    EXPECT_TRUE(testing::Compare(*reference, *same, 8).Agree(0)) << testing::Compare(*reference, *same, 8).Describe();
    const auto shift = testing::Compare(*reference, *shifted, 8);
    EXPECT_FALSE(shift.Agree(0)) << shift.Describe();
    // The box is 2 units or 48 pixels high, and a shift by one pixel changes one column at each
    // side: 96 pixels.
    EXPECT_EQ(shift.differing, 2 * 48) << shift.Describe();  // a column gained, a column lost

    Texture onePixel(reference->Width(), reference->Height(), reference->Pixels());
    // This pixel is black background, so it now differs by 20, above the tolerance of 8. One pixel
    // of 76800 is exactly the fraction allowed in the last check, and Agree accepts equality.
    onePixel.SetPixel(10, 10, glm::u8vec4(20, 0, 0, 255));
    EXPECT_FALSE(testing::Compare(*reference, onePixel, 8).Agree(0));
    EXPECT_TRUE(testing::Compare(*reference, onePixel, 8).Agree(1.0 / (320 * 240)));
}

TEST(Pixels, BrokenShaderIsAnErrorNamingItAndTheFrameGoesOn) {
    RenderFixture f;
    // The vertex part is borrowed from the working unlit shader, so only the fragment stage can
    // fail, as the message must say.
    auto broken = std::make_shared<Shader>("Mud/Broken", ShaderKind::Surface, Shader::Unlit()->VertexBody(),
                                           "out vec4 fragColor;\nvoid main() { fragColor = vec4(undefinedThing, 1.0); }\n");
    try {
        f.device->Program(*broken);
        FAIL() << "a broken shader compiled";
    } catch (const ShaderError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"Mud/Broken\""), std::string::npos) << what;
        EXPECT_NE(what.find("fragment"), std::string::npos) << what;
        EXPECT_NE(what.find("undefinedThing"), std::string::npos) << what;
    }

    AddCamera(*f.engine, {0, 0, -10}, true);
    AddBox(*f.engine, {-2, 0, 0}, {1, 1, 1}, std::make_shared<Material>(broken));
    AddBox(*f.engine, {2, 0, 0}, {1, 1, 1}, Flat({0, 1, 0, 1}));
    // Starts after the direct Program() call, so the count below covers the two frames alone.
    LogCapture log;
    f.Frame();
    auto shot = f.Frame();
    ASSERT_EQ(log.Errors().size(), 1u);  // once, not every frame
    EXPECT_NE(log.Errors()[0].find("Mud/Broken"), std::string::npos);
    EXPECT_EQ(At(*shot, 160 + 48, 120), glm::ivec4(0, 255, 0, 255));  // the good box is drawn
    EXPECT_EQ(At(*shot, 160 - 48, 120), glm::ivec4(0, 0, 0, 255));
}

}  // namespace
}  // namespace pm
