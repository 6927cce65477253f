/*
 * Checks where interface elements end up on screen and what is drawn for them. The layout tests
 * compute expected pixels by hand from anchors, pivot, offset and canvas scale, then compare them
 * with the corners, the hit tests and a canvas seen through a camera. The fill tests rebuild the
 * draw list and measure its triangles. The text tests measure laid-out glyphs, and cover fonts
 * that fail to load and malformed UTF-8. The fixture supplies the engine, the UI system and a
 * canvas whose scale follows the screen size.
 */
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Font.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempDir.h"

namespace pm::testing {
namespace {

struct Placement {
    const char* name;
    // Anchors are fractions of the parent, position moves the pivot from its anchor point, and
    // size is added to the span between the anchors. With anchors 0 to 1 and a size of -100, a
    // 1920-wide parent gives a width of 1820, which a centred pivot splits into margins of 50.
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    // expected screen rectangle as a function of the screen size and the canvas scale
    ui::Rect (*expected)(glm::vec2 screen, float scale);
};

const Placement kPlacements[] = {
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100},
     [](glm::vec2 s, float k) { return ui::Rect{s - glm::vec2(20 + 200, 20 + 100) * k, s - glm::vec2(20) * k}; }},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
     [](glm::vec2 s, float k) { return ui::Rect{glm::vec2(50) * k, s - glm::vec2(50) * k}; }},
    {"centre, moved right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {300, 200},
     [](glm::vec2 s, float k) {
         // Anchors stay fractions of the screen, while offsets and sizes are multiplied by the
         // canvas scale. At 1280x720 the scale is 2/3, so the centre lies at 640 + 100 * 2/3,
         // about 706.7.
         glm::vec2 c = s / 2.0f + glm::vec2(100 * k, 0);
         return ui::Rect{c - glm::vec2(150, 100) * k, c + glm::vec2(150, 100) * k};
     }},
    {"bottom edge, stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80},
     [](glm::vec2 s, float k) { return ui::Rect{glm::vec2(20, 10) * k, glm::vec2(s.x - 20 * k, 90 * k)}; }},
};

struct ScreenCase {
    glm::ivec2 size;
    // The scale is the geometric mean of the two ratios. For 2400x1080 that is sqrt(1.25 * 1) =
    // 1.118, and for 1024x768 it is sqrt(0.5333 * 0.7111) = 0.6158.
    float scale;  // the reference 1920x1080 matched on width and height
};

TEST_F(UiFixture, AnchoredElementLandsOnTheRightPixelsAtEachScreenSize) {
    const ScreenCase screens[] = {{{1920, 1080}, 1.0f}, {{1280, 720}, 2.0f / 3.0f}, {{2400, 1080}, 1.118034f}, {{1024, 768}, 0.6158403f}};
    for (const auto& screen : screens) {
        // The new size must already be in force when the scale is read and the elements are
        // placed, so it is set before both.
        ui.SetScreenSize(screen.size);
        EXPECT_NEAR(canvas->ScaleFactor(), screen.scale, 1e-5f);
        for (const auto& p : kPlacements) {
            SCOPED_TRACE(::testing::Message() << p.name << " at " << screen.size.x << "x" << screen.size.y);
            Object& o = engine.CreateObject(p.name, &CanvasObject().GetTransform());
            auto& rt = o.AddComponent<ui::RectTransform>();
            rt.Anchors(p.anchorMin, p.anchorMax).Pivot(p.pivot).At(p.position).Size(p.size);
            glm::vec2 corners[4];
            rt.ScreenCorners(corners);
            ui::Rect want = p.expected(glm::vec2(screen.size), screen.scale);
            // Corner 0 is the lower left and corner 2 the upper right, so these two fix the whole
            // upright rectangle.
            EXPECT_NEAR(corners[0].x, want.min.x, 1e-3f);
            EXPECT_NEAR(corners[0].y, want.min.y, 1e-3f);
            EXPECT_NEAR(corners[2].x, want.max.x, 1e-3f);
            EXPECT_NEAR(corners[2].y, want.max.y, 1e-3f);
            EXPECT_TRUE(rt.ContainsScreenPoint(want.Centre()));
            // Two pixels past the far corner, well beyond the tolerance, so rounding cannot turn
            // this into a hit.
            EXPECT_FALSE(rt.ContainsScreenPoint(want.max + glm::vec2(2)));
            engine.DestroyImmediate(o);
        }
    }
}

TEST_F(UiFixture, ChildRectFollowsParentScaleAndRotation) {
    Object& parent = Panel("Parent", {100, 100}, {400, 200});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    Object& child = Panel("Child", {10, 10}, {50, 50}, &parent);
    auto* rt = child.GetComponent<ui::RectTransform>();
    glm::vec2 c[4];
    rt->ScreenCorners(c);
    // The parent's scale doubles the child's offset and size: 100 + 2 * 10 = 120 on the left, and
    // 100 + 2 * (10 + 50) = 220 at the top.
    EXPECT_NEAR(c[0].x, 120, 1e-3f);
    EXPECT_NEAR(c[2].y, 220, 1e-3f);
    parent.GetTransform().SetLocalScale({1, 1, 1});
    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn about the pivot
    rt->ScreenCorners(c);
    // The turn is counter-clockwise about (100, 100): the child's corner offset (10, 10) becomes
    // (-10, 10), which lands on (90, 110).
    EXPECT_NEAR(c[0].x, 90, 1e-3f);
    EXPECT_NEAR(c[0].y, 110, 1e-3f);
    // Turned back, (70, 130) is offset (30, 30) from the pivot, inside the child's 10 to 60. The
    // point (130, 130) becomes (30, -30) and misses, though it would hit the child before the
    // turn. A test against an unrotated box would get both wrong.
    EXPECT_TRUE(rt->ContainsScreenPoint({70, 130}));
    EXPECT_FALSE(rt->ContainsScreenPoint({130, 130}));
}

TEST_F(UiFixture, WorldSpaceCanvasIsHitThroughItsCamera) {
    Object& world = engine.CreateObject("Sign");
    world.GetTransform().SetPosition({0, 0, 10});
    world.AddComponent<ui::RectTransform>().Size({4, 2});
    auto& c = world.AddComponent<ui::Canvas>();
    c.mode = ui::CanvasMode::WorldSpace;
    // The canvas asks for the matrix with the current screen size, so the aspect ratio follows the
    // screen. The camera sits at the origin looking along +z with y up, straight at the sign 10
    // units away.
    c.worldCamera = [](glm::vec2 screen) {
        return glm::perspectiveLH_NO(glm::radians(60.0f), screen.x / screen.y, 0.1f, 100.0f) *
               glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    };
    // With the fixture's own canvas off, only the world canvas can answer the raycasts.
    canvas->SetEnabled(false);
    Object& sign = engine.CreateObject("Board", &world.GetTransform());
    sign.AddComponent<ui::RectTransform>().Anchors({0.5f, 0}, {1, 1}).Size({0, 0});  // the right half
    sign.AddComponent<ui::Image>();
    auto centre = ui.ScreenCentreOf(sign);
    ASSERT_TRUE(centre);
    // At 10 units, a 60 degree view spans about 5.77 units above the centre, or roughly 94 pixels
    // per unit on a 1080-high screen. The board covers x from 0 to 2 units, so its centre falls
    // near pixel 1054 and its right edge near 1147. Pixel 900 is therefore left of the board and
    // 1900 past it.
    EXPECT_GT(centre->x, 960);
    EXPECT_NEAR(centre->y, 540, 1e-2f);
    EXPECT_EQ(ui.Raycast(*centre), &sign);
    EXPECT_EQ(ui.Raycast({900, 540}), nullptr) << "the left half has no graphic";
    EXPECT_EQ(ui.Raycast({1900, 540}), nullptr) << "beyond the sign";
}

// ---------------------------------------------------------------- fills

struct FillCase {
    // Area and bounds are both needed: a radial quarter and a radial eighth have the same bounds
    // and differ only in area.
    const char* name;
    ui::FillMethod method;
    ui::FillOrigin origin;
    bool clockwise;
    float amount;
    float area;              // fraction of the rectangle
    ui::Rect bounds;         // fractions of the rectangle
};

TEST_F(UiFixture, FillAmountCoversItsShareOfTheRectangle) {
    // A clockwise sweep from the bottom covers the left half first, and a counter-clockwise one
    // from the right covers the top half first.
    const FillCase cases[] = {
        {"horizontal from left", ui::FillMethod::Horizontal, ui::FillOrigin::Left, true, 0.5f, 0.5f, {{0, 0}, {0.5f, 1}}},
        {"horizontal from right", ui::FillMethod::Horizontal, ui::FillOrigin::Right, true, 0.5f, 0.5f, {{0.5f, 0}, {1, 1}}},
        {"vertical from bottom", ui::FillMethod::Vertical, ui::FillOrigin::Bottom, true, 0.5f, 0.5f, {{0, 0}, {1, 0.5f}}},
        {"vertical from top, a quarter", ui::FillMethod::Vertical, ui::FillOrigin::Top, true, 0.25f, 0.25f, {{0, 0.75f}, {1, 1}}},
        {"radial from bottom, clockwise", ui::FillMethod::Radial360, ui::FillOrigin::Bottom, true, 0.5f, 0.5f, {{0, 0}, {0.5f, 1}}},
        {"radial from right, counter-clockwise", ui::FillMethod::Radial360, ui::FillOrigin::Right, false, 0.5f, 0.5f, {{0, 0.5f}, {1, 1}}},
        {"radial quarter", ui::FillMethod::Radial360, ui::FillOrigin::Bottom, true, 0.25f, 0.25f, {{0, 0}, {0.5f, 0.5f}}},
        {"radial eighth", ui::FillMethod::Radial360, ui::FillOrigin::Bottom, true, 0.125f, 0.125f, {{0, 0}, {0.5f, 0.5f}}},
        {"radial full", ui::FillMethod::Radial360, ui::FillOrigin::Top, true, 1.0f, 1.0f, {{0, 0}, {1, 1}}},
        {"empty", ui::FillMethod::Horizontal, ui::FillOrigin::Left, true, 0.0f, 0.0f, {{0, 0}, {0, 0}}},
    };
    // The rectangle is 400 by 200, or 80,000 square pixels. An eighth must reach the corner: a
    // triangle of 200 by 100 has area 10,000, exactly 0.125. Cutting at a true 45 degrees would
    // give 100 by 100 / 2 = 5,000, only half of that.
    const ui::Rect r{{200, 100}, {600, 300}};  // not square: radial fills follow the rectangle's edges
    Object& o = Panel("Fill", r.min, r.Size());
    auto* image = o.GetComponent<ui::Image>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        // The list has to be built again for every case, since the fill fields were changed just
        // above.
        const ui::UiDrawList& list = ui.BuildDrawList();
        float area = 0;
        // Starts inside out, so the first vertex replaces both ends.
        ui::Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
        // Each three vertices form one triangle. Writing i + 2 < size, not i < size - 2, matters
        // for the empty case, where the unsigned subtraction would wrap around.
        for (size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
            glm::vec2 a = list.vertices[i].position, b = list.vertices[i + 1].position, d = list.vertices[i + 2].position;
            // Half the cross product of two edges is the triangle's area, and abs makes the
            // winding irrelevant. Overlapping triangles are counted twice, so the sum also catches
            // those.
            area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
            for (glm::vec2 p : {a, b, d}) bounds = {glm::min(bounds.min, p), glm::max(bounds.max, p)};
        }
        EXPECT_NEAR(area / (r.Size().x * r.Size().y), c.area, 1e-4f);
        // An empty fill has no extent to compare, and without vertices the bounds would still hold
        // their starting values.
        if (c.area > 0) {
            EXPECT_NEAR(bounds.min.x, r.min.x + c.bounds.min.x * r.Size().x, 1e-2f);
            EXPECT_NEAR(bounds.min.y, r.min.y + c.bounds.min.y * r.Size().y, 1e-2f);
            EXPECT_NEAR(bounds.max.x, r.min.x + c.bounds.max.x * r.Size().x, 1e-2f);
            EXPECT_NEAR(bounds.max.y, r.min.y + c.bounds.max.y * r.Size().y, 1e-2f);
        }
    }
}

// ---------------------------------------------------------------- text

TEST_F(UiFixture, WrappedTextStaysInsideItsRectangleForEveryAlignment) {
    auto font = ui.Fonts().Get(ui::kDefaultFontPath);
    ASSERT_TRUE(font) << "the test needs " << ui::kDefaultFontPath;
    ui::Text text;
    text.font = font;
    text.fontSize = 36;
    // Far too long for the 300-unit box at size 36, so wrapping has to happen. The line count
    // below confirms it, as a single line would make the checks prove little.
    text.text = "Ride through powder and mud to win every race, then unlock the next bike";
    const ui::Rect box{{-150, -80}, {150, 80}};
    for (float scale : {1.0f, 2.0f / 3.0f, 1.5f}) {
        for (int a = 0; a < 9; ++a) {
            SCOPED_TRACE(::testing::Message() << "alignment " << a << " at scale " << scale);
            text.alignment = static_cast<ui::TextAnchor>(a);
            ui::Text::Layout layout = text.ComputeLayout(box, scale);
            EXPECT_GE(layout.lines, 2);
            ASSERT_FALSE(layout.glyphs.empty());
            ui::Rect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
            for (const auto& g : layout.glyphs) ink = {glm::min(ink.min, g.rect.min), glm::max(ink.max, g.rect.max)};
            // Glyphs snap to pixels while the box is in canvas units, so the allowance grows as
            // the scale shrinks: 1.5 at scale 1, and 2.25 at scale 2/3.
            const float slack = 1.5f / scale;  // a pixel of rounding
            EXPECT_GE(ink.min.x, box.min.x - slack);
            EXPECT_GE(ink.min.y, box.min.y - slack);
            EXPECT_LE(ink.max.x, box.max.x + slack);
            EXPECT_LE(ink.max.y, box.max.y + slack);
            // The nine anchors run row by row, so the remainder by 3 gives the column: 0 is left,
            // 1 centre and 2 right. Some glyph must come within 10 units of the side the text is
            // aligned to, because staying inside the box alone would also pass for text that
            // ignores its alignment.
            int column = a % 3;
            if (column == 0) {
                EXPECT_LT(ink.min.x, box.min.x + 10);
            }
            if (column == 2) {
                EXPECT_GT(ink.max.x, box.max.x - 10);
            }
        }
    }
    // The same text and box with only wrapping off: one line that starts at the left and passes
    // the right edge.
    text.wrap = false;
    text.alignment = ui::TextAnchor::MiddleLeft;
    ui::Text::Layout oneLine = text.ComputeLayout(box, 1.0f);
    EXPECT_EQ(oneLine.lines, 1);
    EXPECT_GT(oneLine.glyphs.back().rect.max.x, box.max.x) << "without wrapping the line runs on";
}

TEST_F(UiFixture, MissingOrBrokenFontIsAClearErrorAndTheTextIsNotDrawn) {
    TempDir dir;
    // The temporary stream closes at the semicolon, so the text is on disk before the loader reads
    // it.
    std::ofstream(dir / "broken.ttf") << "this is not a font";
    const std::filesystem::path cases[] = {dir / "missing.ttf", dir / "broken.ttf"};
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        // Loading directly throws, while the font cache below turns the same failure into a null
        // font and a log entry. Capture starts after this line and afresh for each path, so it
        // counts the cache's messages only.
        EXPECT_THROW(ui::Font::Load(path), ui::FontError);
        LogCapture log;
        EXPECT_EQ(ui.Fonts().Get(path), nullptr);
        // The second request must remember the failure. Otherwise text asking for its font every
        // frame would fill the log.
        EXPECT_EQ(ui.Fonts().Get(path), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u) << "reported once";
        EXPECT_NE(log.Errors()[0].find("Font \"" + path.string() + "\" cannot be loaded"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("fonts-dejavu-core"), std::string::npos);

        Object& o = engine.CreateObject("Score", &CanvasObject().GetTransform());
        o.AddComponent<ui::RectTransform>().Size({300, 100});
        auto& t = o.AddComponent<ui::Text>();
        t.text = "1200";
        t.font = ui.Fonts().Get(path);
        // A null font draws nothing but loses nothing: the text can still be read back from the
        // object.
        EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
        EXPECT_EQ(ui::UiSystem::ReadText(o), std::optional<std::string>("1200"));
        // Removed at once so the next path starts with an empty canvas, which the check for an
        // empty draw list depends on.
        engine.DestroyImmediate(o);
    }
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A malformed sequence gives one U+FFFD per bad byte, and decoding goes on with the next byte.
    // The cut sequence has two of the three bytes its lead announces, so it gives two. ED A0 80
    // would decode to the surrogate D800 and gives three. The literal "a\xFF" "b" is split because
    // the hex escape would otherwise swallow the b.
    const Case cases[] = {
        {"Mud", U"Mud"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xF0\x9F\x8F\x8D", U"\U0001F3CD"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"cut \xE2\x82", U"cut \uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate is not a character
    };
    for (const auto& c : cases) EXPECT_EQ(ui::DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pm::testing
