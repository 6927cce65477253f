/*
 * Checks that UI elements under a 2D camera are laid out, scaled, drawn and touched as they would
 * be on a screen-space canvas. The fixture adds a camera beside the canvas it inherits, and `ui`
 * gives both the screen size. A test sets that size and the camera's match, native resolution,
 * zoom or sort order, then compares corners, mapped points, vertices or click counts with worked
 * numbers or with a twin element on the canvas. Scale and corners are read straight after such a
 * change, while drawing and touches are read after a Frame().
 */
#include "packages/camera2d/Camera2D.h"

#include "tests/engine/ui/UiFixture.h"

namespace pm::testing {
namespace {

struct Camera2DFixture : UiFixture {
    // Members are initialised in this order after the base class, so `engine` exists before the
    // camera object is made, and the object exists before its component is fetched.
    Object& cameraObject = camera2d::CreateCamera2D(engine, "UICamera");
    camera2d::Camera2D& camera = *cameraObject.GetComponent<camera2d::Camera2D>();

    // An element under `parent` with an image, placed by anchors, pivot, position and size.
    Object& Element(Object& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 at, glm::vec2 size) {
        Object& o = engine.CreateObject(name, &parent.GetTransform());
        o.AddComponent<ui::RectTransform>().Anchors(anchorMin, anchorMax).Pivot(pivot).At(at).Size(size);
        o.AddComponent<ui::Image>();
        return o;
    }
    // The screen rectangle of the triangles drawn between two vertex indexes.
    static ui::Rect Bounds(const ui::UiDrawList& list, size_t from, size_t to) {
        // Starts inside out so that the first vertex replaces both corners. `to` is excluded, and
        // an empty range returns this inverted rectangle.
        ui::Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (size_t i = from; i < to; ++i) {
            r.min = glm::min(r.min, list.vertices[i].position);
            r.max = glm::max(r.max, list.vertices[i].position);
        }
        return r;
    }
};

struct Placement {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

// The race's UI canvas is a screen-space canvas on the same 1920x1080 reference: on every screen an
// element under the 2D camera must land where it would on that canvas.
TEST_F(Camera2DFixture, LaysOutItsElementsAsTheScreenCanvasScalesThem) {
    // `size` is added to the span between the anchors, so a stretched element with -100 keeps 50
    // units free on each side. The top-right element covers x 1700 to 1900 and y 960 to 1060 at
    // 1920x1080, and half those numbers at 960x540.
    const Placement placements[] = {
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}},
        {"centre, moved right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {300, 200}},
        {"bottom edge, stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80}},
    };
    // The first three screens are 16:9 like the reference, so width and height ask for the same
    // scale. 2400x1080 asks for 1.25 by width but 1 by height, and 1024x768 for 0.53 and 0.71, so
    // there the value of `match` matters.
    const glm::ivec2 screens[] = {{1920, 1080}, {1280, 720}, {960, 540}, {2400, 1080}, {1024, 768}};
    for (float match : {0.0f, 0.5f, 1.0f}) {
        canvas->match = camera.match = match;
        for (glm::ivec2 screen : screens) {
            ui.SetScreenSize(screen);
            SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y << " match " << match);
            EXPECT_NEAR(camera.ScaleFactor(), canvas->ScaleFactor(), 1e-5f);
            EXPECT_NEAR(cameraObject.GetComponent<ui::Canvas>()->ScaleFactor(), canvas->ScaleFactor(), 1e-4f)
                << "text rasterises at the camera's scale";
            for (const Placement& p : placements) {
                SCOPED_TRACE(p.name);
                Object& seen = Element(cameraObject, p.name, p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);
                Object& reference = Element(CanvasObject(), p.name, p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);
                glm::vec2 got[4], want[4];
                seen.GetComponent<ui::RectTransform>()->ScreenCorners(got);
                reference.GetComponent<ui::RectTransform>()->ScreenCorners(want);
                for (int i = 0; i < 4; ++i) {
                    EXPECT_NEAR(got[i].x, want[i].x, 1e-2f);
                    EXPECT_NEAR(got[i].y, want[i].y, 1e-2f);
                }
                engine.DestroyImmediate(seen);
                engine.DestroyImmediate(reference);
            }
        }
    }
}

TEST_F(Camera2DFixture, MapsBetweenScreenPixelsAndTwoDUnits) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        glm::vec2 native;
        float zoom;
        float scale;
        glm::vec2 pixel, units;  // one point seen both ways
    };
    const Case cases[] = {
        {"native size", {1920, 1080}, {1920, 1080}, 1, 1, {960, 540}, {960, 540}},
        {"half size", {960, 540}, {1920, 1080}, 1, 0.5f, {960, 540}, {1920, 1080}},
        {"zoomed in twice", {1920, 1080}, {1920, 1080}, 2, 2, {1920, 1080}, {960, 540}},
        {"a smaller native layout", {1280, 720}, {640, 360}, 1, 2, {100, 50}, {50, 25}},
    };
    // Width and height give the same ratio in each case below, so the scales don't hinge on this
    // value.
    camera.match = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.SetScreenSize(c.screen);
        camera.nativeResolution = c.native;
        camera.zoomFactor = c.zoom;
        // The scale is the screen over the native size, times the zoom: 1280 / 640 * 1 = 2 in the
        // last case, so pixel (100, 50) is unit (50, 25).
        EXPECT_NEAR(camera.ScaleFactor(), c.scale, 1e-5f);
        glm::vec2 units = camera.ScreenToWorld(c.pixel), pixel = camera.WorldToScreen(c.units);
        EXPECT_NEAR(units.x, c.units.x, 1e-2f);
        EXPECT_NEAR(units.y, c.units.y, 1e-2f);
        EXPECT_NEAR(pixel.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(pixel.y, c.pixel.y, 1e-2f);
        glm::vec4 origin = camera.ViewProjection() * glm::vec4(0, 0, 0, 1);
        EXPECT_NEAR(origin.x, -1, 1e-5f) << "2D units start at the bottom-left corner";
        EXPECT_NEAR(origin.y, -1, 1e-5f);
    }
}

TEST_F(Camera2DFixture, ZoomedLayoutFillsWhatTheCameraShows) {
    // At zoom 2 the camera shows 960x540 units. A stretched element must fill those, not the
    // native 1920x1080, or its right edge would land at pixel 3840.
    camera.zoomFactor = 2;
    EXPECT_NEAR(cameraObject.GetComponent<ui::Canvas>()->ScaleFactor(), 2, 1e-4f) << "text rasterises zoomed in";
    Object& full = Element(cameraObject, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Object& corner = Element(cameraObject, "Badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    glm::vec2 c[4];
    full.GetComponent<ui::RectTransform>()->ScreenCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-2f);
    EXPECT_NEAR(c[2].x, 1920, 1e-2f);
    EXPECT_NEAR(c[2].y, 1080, 1e-2f);
    corner.GetComponent<ui::RectTransform>()->ScreenCorners(c);
    EXPECT_NEAR(c[0].x, 1920 - 200, 1e-2f) << "twice as large, still in the corner";
    EXPECT_NEAR(c[0].y, 1080 - 100, 1e-2f);
}

TEST_F(Camera2DFixture, DrawsOverLowerCanvasesAndTakesTheirTouches) {
    ui.SetScreenSize({960, 540});
    int cameraClicks = 0, canvasClicks = 0;
    ui::Button& under = ButtonAt("Under", {0, 0}, {400, 200});
    Object& overObject = Element(cameraObject, "Over", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    ui::Button& over = overObject.AddComponent<ui::Button>();
    CountClicks(under, canvasClicks);
    CountClicks(over, cameraClicks);
    Frame();

    const ui::UiDrawList& list = ui.BuildDrawList();
    // Six vertices make a quad. The test stops here on another count, because Bounds below reads
    // vertices 6 to 11.
    ASSERT_EQ(list.vertices.size(), 12u) << "two quads";
    ui::Rect drawnLast = Bounds(list, 6, 12);
    EXPECT_NEAR(drawnLast.max.x, 200, 1e-2f) << "the camera's element, at half size, drawn last";
    EXPECT_NEAR(drawnLast.max.y, 100, 1e-2f);

    Tap({50, 50});
    EXPECT_EQ(cameraClicks, 1);
    EXPECT_EQ(canvasClicks, 0);

    camera.sortOrder = -1;  // under the canvas from the next frame
    Frame();
    Tap({50, 50});
    EXPECT_EQ(cameraClicks, 1);
    EXPECT_EQ(canvasClicks, 1);

    // Back above the canvas, so that the next tap can reach the lower button only because the
    // camera is disabled, not because of its order.
    camera.sortOrder = 50;
    camera.SetEnabled(false);
    Frame();
    Tap({50, 50});
    EXPECT_EQ(cameraClicks, 1) << "a disabled camera takes no touches";
    EXPECT_EQ(canvasClicks, 2);
    EXPECT_EQ(ui.BuildDrawList().vertices.size(), 6u) << "and draws nothing";

    camera.SetEnabled(true);
    Frame();
    // The sort order is still 50, so enabling is enough to win the touch back. The point lies
    // inside the button's 200x100 pixels.
    Tap({150, 75});
    EXPECT_EQ(cameraClicks, 2);
}

}  // namespace
}  // namespace pm::testing
