/*
 * Renders small UI scenes offscreen and checks the resulting pixels. UiPixels joins a render
 * fixture, a UI system and the overlay that draws the UI, and puts a canvas with a black backdrop
 * in place, so whatever a test adds stands out. Tests place widgets in reference units, take a
 * shot with Frame and multiply by the canvas's scale factor to find the pixels to look at. Exact
 * colours are compared with a tolerance, while shapes are checked by probes or by counting pixels.
 */
#include <cstdlib>

#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRenderOverlay.h"
#include "tests/engine/render/PixelCompare.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/ui/UiFixture.h"

namespace pm::testing {
namespace {

// The UI drawn offscreen on the software renderer, over a black backdrop.
struct UiPixels {
    explicit UiPixels(glm::ivec2 size) : r(size.x, size.y) {
        ui = std::make_unique<ui::UiSystem>(*r.engine, input);
        overlay = std::make_unique<ui::UiRenderOverlay>(*ui, *r.render);
        // Has to match the size of the render target, or the scale factor taken from the canvas
        // would not lead to the right pixels in the shot.
        ui->SetScreenSize(size);
        Object& c = r.engine->CreateObject("Canvas");
        c.AddComponent<ui::RectTransform>();
        canvas = &c.AddComponent<ui::Canvas>();
        // As the first child of the canvas it is drawn beneath whatever a test adds later, and it
        // gives empty places a known colour.
        Object& back = Child("Backdrop", c);
        back.GetComponent<ui::RectTransform>()->Stretch();
        back.AddComponent<ui::Image>().color = {0, 0, 0, 1};
    }
    Object& Child(const std::string& name, Object& parent) {
        Object& o = r.engine->CreateObject(name, &parent.GetTransform());
        o.AddComponent<ui::RectTransform>();
        return o;
    }
    // `at` and `size` are in reference units from the parent's bottom-left corner. Multiply them
    // by the scale factor to get pixels.
    ui::Image& ImageAt(const std::string& name, Object& parent, glm::vec2 at, glm::vec2 size, ui::Color color) {
        Object& o = Child(name, parent);
        o.GetComponent<ui::RectTransform>()->Anchors({0, 0}, {0, 0}).Pivot({0, 0}).At(at).Size(size);
        auto& image = o.AddComponent<ui::Image>();
        image.color = color;
        return image;
    }
    std::shared_ptr<Texture> Frame() {
        auto shot = r.Frame();
        // ASSERT_TRUE works only in functions that return void, so a failed shot is reported here
        // and the null is passed on. Callers that read pixels must check for it first.
        EXPECT_TRUE(shot);
        return shot;
    }

    // Members are destroyed from the last to the first, so the overlay goes before the UI system
    // it draws, and both go before the engine and renderer in here.
    RenderFixture r;
    Input input;
    std::unique_ptr<ui::UiSystem> ui;
    std::unique_ptr<ui::UiRenderOverlay> overlay;
    ui::Canvas* canvas = nullptr;
};

// Alpha is ignored, and a difference equal to the tolerance still passes.
bool IsColour(glm::ivec4 px, glm::ivec3 want, int tolerance = 8) {
    return std::abs(px.r - want.r) <= tolerance && std::abs(px.g - want.g) <= tolerance && std::abs(px.b - want.b) <= tolerance;
}

// Every pixel inside `rect` (less a one-pixel border for edge coverage) is `want`, and every pixel in a
// two-pixel ring outside it is not.
bool CoversExactly(const Texture& shot, ui::Rect rect, glm::ivec3 want, std::string* why) {
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            // Pixels are judged by their centres, hence the half.
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The band from one pixel inside the edge to one pixel outside it is left unchecked.
            // With a left edge at 100, pixel 101 is the first that must be filled, 99 and 100 may
            // be anything, and 97 and 98 must not have the colour.
            bool inside = p.x > rect.min.x + 1 && p.x < rect.max.x - 1 && p.y > rect.min.y + 1 && p.y < rect.max.y - 1;
            bool ring = !(p.x > rect.min.x - 1 && p.x < rect.max.x + 1 && p.y > rect.min.y - 1 && p.y < rect.max.y + 1) &&
                        p.x > rect.min.x - 3 && p.x < rect.max.x + 3 && p.y > rect.min.y - 3 && p.y < rect.max.y + 3;
            bool is = IsColour(At(shot, x, y), want);
            if ((inside && !is) || (ring && is)) {
                *why = fmt::format("pixel ({}, {}) is {}", x, y, is ? "filled outside" : "not filled inside");
                return false;
            }
        }
    return true;
}

TEST(UiPixels, AnchoredImageLandsOnTheRightPixelsAtTwoWindowShapes) {
    struct Case {
        glm::ivec2 size;
    };
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(1024, 768)}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        UiPixels p(size);
        Object& o = p.Child("Badge", p.canvas->GetObject());
        // Anchor and pivot are both the top-right corner, so the badge's own top-right corner sits
        // 40 units left of and 60 below that of the canvas.
        o.GetComponent<ui::RectTransform>()->Anchors({1, 1}, {1, 1}).Pivot({1, 1}).At({-40, -60}).Size({300, 150});
        o.AddComponent<ui::Image>().color = {1, 0, 0, 1};
        auto shot = p.Frame();
        ASSERT_TRUE(shot);
        float k = p.canvas->ScaleFactor();
        glm::vec2 s(size);
        // Measured back from the top-right corner of the screen. At 1280x720 the scale is 2/3, so
        // the badge runs from about (1053, 580) to (1253, 680).
        ui::Rect want{s - glm::vec2(40 + 300, 60 + 150) * k, s - glm::vec2(40, 60) * k};
        std::string why;
        EXPECT_TRUE(CoversExactly(*shot, want, {255, 0, 0}, &why)) << why;
        // The check itself catches an image three pixels off.
        ui::Rect shifted{want.min + glm::vec2(3, 0), want.max + glm::vec2(3, 0)};
        EXPECT_FALSE(CoversExactly(*shot, shifted, {255, 0, 0}, &why));
    }
}

TEST(UiPixels, HalfFillCoversHalfTheImageForEachFillMethod) {
    struct Case {
        const char* name;
        ui::FillMethod method;
        ui::FillOrigin origin;
        glm::vec2 filledProbe, emptyProbe;  // fractions of the rectangle
    };
    // The radial case starts at the bottom and runs clockwise, so half a turn fills the left side.
    const Case cases[] = {
        {"horizontal", ui::FillMethod::Horizontal, ui::FillOrigin::Left, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"vertical", ui::FillMethod::Vertical, ui::FillOrigin::Bottom, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"radial", ui::FillMethod::Radial360, ui::FillOrigin::Bottom, {0.25f, 0.5f}, {0.75f, 0.5f}},
    };
    UiPixels p({640, 360});
    const ui::Rect r{{300, 200}, {900, 700}};  // reference units; the screen is a third of the reference
    ui::Image& image = p.ImageAt("Gauge", p.canvas->GetObject(), r.min, r.Size(), {0, 1, 0, 1});
    // Stays at a half for each case; the loop changes just the method and origin of this one
    // image.
    image.fillAmount = 0.5f;
    float k = p.canvas->ScaleFactor();
    ui::Rect px{r.min * k, r.max * k};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        auto shot = p.Frame();
        ASSERT_TRUE(shot);
        int filled = 0, total = 0;
        for (int y = static_cast<int>(px.min.y); y < static_cast<int>(px.max.y); ++y)
            for (int x = static_cast<int>(px.min.x); x < static_cast<int>(px.max.x); ++x) {
                ++total;
                // The wide tolerance lets blended pixels on the dividing line count as filled. The
                // area is about 200 by 167 pixels, so the 0.02 below allows some 670 of them to be
                // off.
                if (IsColour(At(*shot, x, y), {0, 255, 0}, 100)) ++filled;
            }
        EXPECT_NEAR(static_cast<double>(filled) / total, 0.5, 0.02);
        // Turns a fraction of the rectangle into a pixel: (0.25, 0.5) is a quarter of the way
        // across at half height. These probes use the strict tolerance and show which half is
        // filled, which the count cannot tell.
        auto probe = [&](glm::vec2 f) {
            glm::vec2 at = px.min + f * px.Size();
            return At(*shot, static_cast<int>(at.x), static_cast<int>(at.y));
        };
        EXPECT_TRUE(IsColour(probe(c.filledProbe), {0, 255, 0}));
        EXPECT_TRUE(IsColour(probe(c.emptyProbe), {0, 0, 0}));
    }
}

// A radial fill is drawn as wedges: each must sample the picture where it lies, not stretch the
// picture over its bounding box. A nearly full radial fill of a striped, two-tone picture looks like
// the plain image.
TEST(UiPixels, ANearlyFullRadialFillLooksLikeThePlainImage) {
    // The stripes are 8 texels wide and change across the picture, while the alpha of the blue
    // ones falls from 255 to 129 along y. A wedge that samples the wrong place therefore differs
    // in either direction.
    auto stripes = ui::Bitmap::Make(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            stripes->Set(x, y, (x / 8) % 2 ? glm::u8vec4{255, 40, 0, 255} : glm::u8vec4{0, 90, 255, 255 - y * 2});
    UiPixels p({640, 360});
    const ui::Rect r{{300, 150}, {1200, 1050}};
    ui::Image& image = p.ImageAt("Dial", p.canvas->GetObject(), r.min, r.Size(), {1, 1, 1, 1});
    image.sprite = ui::Sprite{stripes};
    // Taken before any fill setting is touched, so this shot is the reference.
    auto plain = p.Frame();
    image.fillMethod = ui::FillMethod::Radial360;
    image.fillOrigin = ui::FillOrigin::Top;
    // The gap left open is 0.36 degrees wide, less than 0.1 percent of the square, so it fits well
    // within the 1 percent allowed below.
    image.fillAmount = 0.999f;  // a whole fill would draw the plain quad
    auto radial = p.Frame();
    ASSERT_TRUE(plain && radial);
    const float k = p.canvas->ScaleFactor();
    const ui::Rect px{r.min * k, r.max * k};
    int differing = 0, total = 0;
    // One pixel is left out on each side, since the edges may be blended differently in the two
    // shots.
    for (int y = static_cast<int>(px.min.y) + 1; y < static_cast<int>(px.max.y) - 1; ++y)
        for (int x = static_cast<int>(px.min.x) + 1; x < static_cast<int>(px.max.x) - 1; ++x) {
            ++total;
            const glm::ivec4 a = At(*plain, x, y), b = At(*radial, x, y);
            // One channel that is off by more than 24 is enough to count the pixel.
            if (glm::any(glm::greaterThan(glm::abs(a - b), glm::ivec4(24)))) ++differing;
        }
    EXPECT_LT(static_cast<double>(differing) / total, 0.01) << differing << " of " << total << " pixels differ";
}

// A sliced picture keeps its border at its own size however large the image is drawn; only the
// middle stretches.
TEST(UiPixels, ASlicedPictureKeepsItsBorderAtItsOwnSize) {
    auto framed = ui::Bitmap::Make(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // The frame is 4 texels wide, at 0 to 3 and 20 to 23, around a middle of 16.
            const bool edge = x < 4 || y < 4 || x >= 20 || y >= 20;
            framed->Set(x, y, edge ? glm::u8vec4{255, 0, 0, 255} : glm::u8vec4{0, 0, 255, 255});
        }
    UiPixels p({640, 360});
    const ui::Rect r{{300, 150}, {1500, 950}};
    ui::Image& image = p.ImageAt("Panel", p.canvas->GetObject(), r.min, r.Size(), {1, 1, 1, 1});
    // At 0.1 pixels per unit the 4 texels become 40 units, about 13 pixels at this scale.
    image.sprite = ui::Sprite{framed, {{0, 0}, {1, 1}}, {4, 4, 4, 4}, 0.1f};  // a border of 40 units
    auto shot = p.Frame();
    ASSERT_TRUE(shot);
    const float k = p.canvas->ScaleFactor();
    const ui::Rect px{r.min * k, r.max * k};
    const float border = 40 * k;
    struct Probe {
        glm::vec2 offset;  // pixels from the bottom-left corner of the image
        glm::ivec3 colour;
    };
    const glm::vec2 size = px.Size();
    // Half a border in is the middle of the frame, and three borders in, about 40 pixels, is past
    // it. If the whole picture were stretched, the frame would be about 67 pixels wide and 44
    // high, and the points three borders in would come out red.
    const Probe probes[] = {
        {{border * 0.5f, size.y * 0.5f}, {255, 0, 0}},           {{border * 3.0f, size.y * 0.5f}, {0, 0, 255}},
        {{size.x - border * 0.5f, size.y * 0.5f}, {255, 0, 0}},  {{size.x * 0.5f, size.y - border * 0.5f}, {255, 0, 0}},
        {{size.x * 0.5f, border * 0.5f}, {255, 0, 0}},           {{size.x * 0.5f, size.y * 0.5f}, {0, 0, 255}},
        {{size.x - border * 3.0f, size.y - border * 3.0f}, {0, 0, 255}},
    };
    for (const Probe& probe : probes) {
        const glm::vec2 at = px.min + probe.offset;
        EXPECT_TRUE(IsColour(At(*shot, static_cast<int>(at.x), static_cast<int>(at.y)), probe.colour, 40))
            << "at " << probe.offset.x << ", " << probe.offset.y;
    }
}

// Once the GPU holds a picture, the UI keeps it in its bitmap only: the frames after the upload, a
// change of the bitmap and a new GL context all draw it from there.
TEST(UiPixels, AnUploadedPictureLivesInItsBitmapAndOnTheGpuOnly) {
    auto picture = ui::Bitmap::Make(16, 16, {255, 0, 0, 255});
    UiPixels p({320, 180});
    const ui::Rect r{{200, 200}, {1000, 800}};
    p.ImageAt("Picture", p.canvas->GetObject(), r.min, r.Size(), {1, 1, 1, 1}).sprite = ui::Sprite{picture};
    // The scale is 1/6 here, so the centre (600, 500) falls on pixel (100, 83).
    const glm::vec2 centre = (r.min + r.max) * 0.5f * p.canvas->ScaleFactor();
    auto centreOf = [&](const Texture& shot) { return At(shot, static_cast<int>(centre.x), static_cast<int>(centre.y)); };

    auto uploaded = p.Frame();
    // Nothing changes between these two frames, so the second must match the first without any
    // pixels kept beside the bitmap.
    auto fromTheGpu = p.Frame();
    ASSERT_TRUE(uploaded && fromTheGpu);
    EXPECT_TRUE(IsColour(centreOf(*uploaded), {255, 0, 0}));
    EXPECT_EQ(uploaded->Pixels(), fromTheGpu->Pixels());
    ScreenQuads quads;
    // Collects the quads the overlay would draw, so their textures can be looked at directly.
    p.overlay->Fill(p.ui->BuildDrawList(), quads);
    int textured = 0;
    for (const ScreenQuads::Quad& quad : quads.Quads())
        if (quad.texture) {
            ++textured;
            // Capacity rather than size: an emptied vector may still hold its memory, and a
            // capacity of zero shows it has been given back.
            EXPECT_EQ(quad.texture->Pixels().capacity(), 0u) << quad.texture->Name();
        }
    // Without a textured quad the loop above would have checked nothing and still passed.
    EXPECT_GT(textured, 0);

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture->Set(x, y, {0, 0, 255, 255});
    auto changed = p.Frame();
    auto changedFromTheGpu = p.Frame();
    ASSERT_TRUE(changed && changedFromTheGpu);
    EXPECT_TRUE(IsColour(centreOf(*changed), {0, 0, 255}));
    EXPECT_EQ(changed->Pixels(), changedFromTheGpu->Pixels());

    // A new context (a phone's app sent to the background loses its own) has none of the old textures.
    p.r.render->AttachDevice(nullptr);
    // The device goes before the window and is made again after it, because its GL objects need a
    // living context.
    p.r.device.reset();
    p.r.window.reset();
    WindowOptions options;
    options.headless = true;
    // The same size as before, since the pixels are compared one for one with the earlier shot.
    options.width = 320;
    options.height = 180;
    p.r.window = std::make_unique<Window>(options);
    p.r.device = std::make_unique<RenderDevice>();
    p.r.render->AttachDevice(p.r.device.get());
    auto newContext = p.Frame();
    ASSERT_TRUE(newContext);
    // Compared with the shot of the changed picture, so the new texture has to come from the
    // bitmap's present contents.
    EXPECT_EQ(changed->Pixels(), newContext->Pixels());
}

TEST(UiPixels, TextRendersInsideItsRectangle) {
    UiPixels p({1280, 720});
    // On the screen this is about 333 by 160 pixels, from (400, 267) to (733, 427).
    const ui::Rect r{{600, 400}, {1100, 640}};
    Object& o = p.Child("Title", p.canvas->GetObject());
    o.GetComponent<ui::RectTransform>()->Anchors({0, 0}, {0, 0}).Pivot({0, 0}).At(r.min).Size(r.Size());
    auto& text = o.AddComponent<ui::Text>();
    text.font = p.ui->Fonts().Get(ui::kDefaultFontPath);
    ASSERT_TRUE(text.font);
    text.text = "Powder and mud: the longest race of the season";
    text.fontSize = 48;
    text.color = {1, 1, 1, 1};
    text.effect = ui::TextEffect::Outline;
    text.effectColor = {0, 0, 1, 1};
    auto shot = p.Frame();
    ASSERT_TRUE(shot);
    float k = p.canvas->ScaleFactor();
    ui::Rect px{r.min * k, r.max * k};
    int white = 0, blue = 0, outside = 0;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < shot->Width(); ++x) {
            glm::ivec4 c = At(*shot, x, y);
            // The backdrop is black, so a pixel brighter than this comes from the text or its
            // outline.
            bool lit = c.r > 40 || c.g > 40 || c.b > 40;
            // The margin of 3 pixels leaves room for an outline that reaches slightly past the
            // rectangle.
            bool in = x >= px.min.x - 3 && x <= px.max.x + 3 && y >= px.min.y - 3 && y <= px.max.y + 3;
            if (lit && !in) ++outside;
            // Pixels that blend glyph and outline match neither colour and are not counted, so the
            // limits below are lower bounds rather than full areas.
            if (in && IsColour(c, {255, 255, 255}, 30)) ++white;
            if (in && IsColour(c, {0, 0, 255}, 30)) ++blue;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(white, 2000) << "the glyphs";
    EXPECT_GT(blue, 1000) << "their outline";
}

// A screen of the widgets in their looks. Set PM_UI_SCREENSHOT to a file name to keep it as PNG.
TEST(UiPixels, LayoutOfEveryWidgetDrawsItsLooks) {
    UiPixels p({1280, 720});
    Object& root = p.canvas->GetObject();
    auto font = p.ui->Fonts().Get(ui::kDefaultFontPath);
    ASSERT_TRUE(font);
    // The text fills its parent, and the reference returned lets the caller set alignment or
    // effect colour afterwards.
    auto label = [&](Object& parent, const std::string& s, float size, ui::TextEffect effect) -> ui::Text& {
        Object& o = p.Child("Label", parent);
        o.GetComponent<ui::RectTransform>()->Stretch();
        auto& t = o.AddComponent<ui::Text>();
        t.text = s;
        t.font = font;
        t.fontSize = size;
        t.effect = effect;
        return t;
    };
    ui::Image& panel = p.ImageAt("Panel", root, {60, 560}, {800, 460}, {0.18f, 0.22f, 0.3f, 1});
    ui::Text& title = label(panel.GetObject(), "Powder & Mud", 72, ui::TextEffect::Shadow);
    title.alignment = ui::TextAnchor::UpperCenter;
    const char* looks[] = {"Normal", "Pressed", "Disabled"};
    std::vector<ui::Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        // On the canvas the buttons start at x 100, 350 and 600 and at y 620. The checks at the
        // end rebuild these positions from the same numbers, so change both together.
        ui::Image& b = p.ImageAt(std::string("Btn") + looks[i], panel.GetObject(), {40.0f + 250.0f * i, 60}, {220, 110}, {0.95f, 0.55f, 0.1f, 1});
        auto& button = b.GetObject().AddComponent<ui::Button>();
        buttons.push_back(&button);
        label(b.GetObject(), looks[i], 36, ui::TextEffect::Outline).effectColor = {0, 0, 0, 1};
    }
    // The order follows `looks`: the first button is left alone, the second is pressed further
    // down and the third is disabled here.
    buttons[2]->interactable = false;
    const ui::FillMethod fills[] = {ui::FillMethod::Horizontal, ui::FillMethod::Vertical, ui::FillMethod::Radial360};
    for (int i = 0; i < 3; ++i) {
        // Lies under the fill with the same rectangle, so the unfilled 35 percent shows as grey.
        p.ImageAt("Slot", root, {960.0f + 300.0f * i, 700}, {240, 240}, {0.25f, 0.25f, 0.25f, 1});
        ui::Image& f = p.ImageAt("Fill", root, {960.0f + 300.0f * i, 700}, {240, 240}, {0.2f, 0.8f, 0.3f, 1});
        f.fillMethod = fills[i];
        f.fillOrigin = i == 1 ? ui::FillOrigin::Bottom : i == 2 ? ui::FillOrigin::Top : ui::FillOrigin::Left;
        f.fillAmount = 0.65f;
    }
    // A paged view of bikes with a scroll bar under it, on its second page.
    ui::Image& view = p.ImageAt("Bikes", root, {960, 120}, {840, 480}, {0.1f, 0.1f, 0.12f, 1});
    // Keeps the neighbouring pages from being drawn outside the view.
    view.GetObject().AddComponent<ui::RectMask>();
    Object& content = p.Child("Content", view.GetObject());
    auto& paged = view.GetObject().AddComponent<ui::PagedScrollView>();
    paged.content = content.GetComponent<ui::RectTransform>();
    const ui::Color pageColours[] = {{0.7f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.8f, 1}, {0.6f, 0.2f, 0.7f, 1}};
    for (int i = 0; i < 3; ++i) {
        Object& page = p.Child("Page", content);
        // Leaves 120 units at the sides and 60 above and below, which centres the card in the 840
        // by 480 view.
        ui::Image& card = p.ImageAt("Card", page, {120, 60}, {600, 360}, pageColours[i]);
        label(card.GetObject(), "Bike " + std::to_string(i + 1), 64, ui::TextEffect::Outline);
    }
    ui::Image& bar = p.ImageAt("Scrollbar", root, {960, 60}, {840, 40}, {0.3f, 0.3f, 0.3f, 1});
    Object& handle = p.Child("Handle", bar.GetObject());
    handle.AddComponent<ui::Image>().color = {0.9f, 0.9f, 0.9f, 1};
    auto& scrollbar = bar.GetObject().AddComponent<ui::Scrollbar>();
    scrollbar.handle = handle.GetComponent<ui::RectTransform>();
    paged.scrollbar = &scrollbar;
    ui::Text& body = label(p.ImageAt("Info", root, {60, 120}, {800, 400}, {0.12f, 0.12f, 0.12f, 1}).GetObject(),
                           "Texts wrap inside their rectangles, keep an outline or a shadow for reading at phone size, "
                           "and align to any side.",
                           40, ui::TextEffect::None);
    body.alignment = ui::TextAnchor::UpperLeft;

    p.Frame();  // scene start: the paged view takes its starting page
    // Comes after the first frame, as the view would otherwise go back to its starting page. One
    // frame later the second page must be fully in place, with no slide under way.
    paged.SetPage(1, false);
    float k = p.canvas->ScaleFactor();
    // The second button's rectangle in pixels; its centre in reference units is (460, 675).
    // Pointer positions are in screen pixels, hence the scale.
    glm::vec2 pressAt = ui::Rect{glm::vec2(60 + 290, 560 + 60) * k, glm::vec2(60 + 290 + 220, 560 + 170) * k}.Centre();
    // There is no release, so the button is still held when the shot is taken.
    p.ui->Injected().PointerDown(pressAt + glm::vec2(0, 20 * k), 1);  // above the label, on the button itself
    auto shot = p.Frame();
    ASSERT_TRUE(shot);
    // Written before the looks are checked, so a picture exists even when they fail.
    if (const char* path = std::getenv("PM_UI_SCREENSHOT")) WritePng(*shot, path);

    EXPECT_TRUE(buttons[1]->IsPressed());
    auto at = [&](glm::vec2 reference) { return At(*shot, static_cast<int>(reference.x * k), static_cast<int>(reference.y * k)); };
    // Each sample lies 10 units in from a button's bottom-left corner, away from the middle of its
    // label.
    glm::ivec4 normal = at({60 + 40 + 10, 560 + 60 + 10}), pressed = at({60 + 290 + 10, 560 + 60 + 10}),
               disabled = at({60 + 540 + 10, 560 + 60 + 10});
    // The button's colour times 255: 0.95, 0.55 and 0.1 become about 242, 140 and 25.
    EXPECT_TRUE(IsColour(normal, {242, 140, 25}, 6)) << normal.r << "," << normal.g << "," << normal.b;
    // The other two looks are compared by brightness alone, so the exact tints may change without
    // breaking the test.
    EXPECT_LT(pressed.r, normal.r - 40) << "the pressed look is darker";
    EXPECT_LT(disabled.r, pressed.r) << "the disabled look is faded onto the panel";
    // The centre of the view, (1380, 360), is also the centre of the card. The second page's 0.2,
    // 0.4 and 0.8 become 51, 102 and 204.
    EXPECT_TRUE(IsColour(at({960 + 420, 120 + 240}), {51, 102, 204}, 6)) << "the second page is shown";
}

}  // namespace
}  // namespace pm::testing
