// Drag and SwipeHandler have no place in the race: this test scene of their own holds a draggable
// card in front of an orthographic camera and a list of four items under a scroll bar.
#include <array>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiSystem.h"
#include "game/race/Drag.h"
#include "game/race/SwipeHandler.h"

namespace pm::game::testing {
namespace {

// Members are built in this order, so the clock exists before the engine that takes it, and the
// engine and input before the systems that hold them.
struct TouchScene : ::testing::Test {
    StepClock clock;
    Engine engine{clock};
    Input input;
    ui::UiSystem ui{engine, input};
    RenderSystem render{engine, nullptr};
    PhysicsSystem physics{engine};
    Application app{{}};
    Camera* camera = nullptr;
    Drag* drag = nullptr;
    SwipeHandler* swipe = nullptr;
    ui::Scrollbar* bar = nullptr;
    Object* outline = nullptr;
    int downs = 0, moves = 0, ups = 0;

    // Both screen sizes must agree, because pointer positions go to the UI in pixels while
    // ScreenOf works them out through the camera. The closing frame lets the components start, so
    // a test can read their state at once.
    TouchScene() {
        ui.SetScreenSize({1920, 1080});
        render.SetScreenSize({1920, 1080});
        engine.Provide<Application>(&app);
        engine.BuildObjects([&] {
            Object& eye = engine.CreateObject("Camera");
            eye.SetTag("MainCamera");
            eye.GetTransform().SetPosition({0, 0, -10});
            camera = &eye.AddComponent<Camera>();
            camera->orthographic = true;
            camera->orthographicSize = 5;

            Object& card = engine.CreateObject("Card");
            card.GetTransform().SetLocalPosition({1, 0.5f, 0});
            card.AddComponent<BoxCollider>();
            drag = &card.AddComponent<Drag>();
            drag->ActionDownEvent.push_back([this] { ++downs; });
            drag->ActionMoveEvent.push_back([this] { ++moves; });
            drag->ActionUpEvent.push_back([this] { ++ups; });

            Object& scroll = engine.CreateObject("Scrollbar");
            bar = &scroll.AddComponent<ui::Scrollbar>();
            outline = &engine.CreateObject("Outline");
            Object& list = engine.CreateObject("List");
            for (int i = 0; i < 4; ++i) engine.CreateObject("Item", &list.GetTransform());
            swipe = &list.AddComponent<SwipeHandler>();
            swipe->scrollbar = &scroll;
            swipe->outlines = {outline};
        });
        Frames(1);
    }
    // This body runs before the members are destroyed, so the engine shuts its objects down while
    // the UI, physics, rendering and app, declared after it, still exist. The pointer to the app
    // is withdrawn before the app goes.
    ~TouchScene() override {
        engine.Shutdown();
        engine.Provide<Application>(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Step();
            engine.Frame();
        }
    }
    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    glm::vec3 Scale(int item) { return swipe->GetTransform().Child(item).LocalScale(); }
};

TEST_F(TouchScene, ADraggedCardFollowsTheFingerAtItsOffsetAndSpringsBackWhenLetGo) {
    // An orthographicSize of 5 is half the view's height, so 10 units fill 1080 pixels. A move of
    // 270 pixels is then 2.5 units and one of 108 is 1 unit.
    const float unitsPerPixel = 10.0f / 1080;
    // The offset is the card's position less the grabbed point: (1, 0.5) - (1.2, 0.4) = (-0.2,
    // 0.1). Grabbing the exact centre would give zero and could not show that the offset is kept.
    const glm::vec2 grab = ScreenOf({1.2f, 0.4f, 0});  // off its centre
    ui.Injected().PointerDown(grab, 1);
    Frames(1);
    ASSERT_EQ(downs, 1);
    EXPECT_NEAR(drag->offset.x, -0.2f, 1e-3f);
    EXPECT_NEAR(drag->offset.y, 0.1f, 1e-3f);
    ui.Injected().PointerMove(grab + glm::vec2(270, -108), 1);
    Frames(2);
    EXPECT_EQ(moves, 2);
    // The card should stand at (3.5, -0.5): its start moved by the finger's 2.5 and -1 units, with
    // no jump of its centre to the finger.
    const glm::vec3 at = drag->GetTransform().Position();
    EXPECT_NEAR(at.x, 1 + 270 * unitsPerPixel, 1e-3f);
    EXPECT_NEAR(at.y, 0.5f - 108 * unitsPerPixel, 1e-3f);
    EXPECT_EQ(at.z, 0.0f);

    // Hidden first, so that finding the cursor visible after the release proves that letting go
    // turned it on.
    app.SetCursorVisible(false);
    ui.Injected().PointerUp(grab + glm::vec2(270, -108), 1);
    Frames(1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(app.CursorVisible());
    // Compared exactly one frame after the release: the card returns in a single step, without
    // easing.
    EXPECT_EQ(drag->GetTransform().LocalPosition(), glm::vec3(1, 0.5f, 0));
    EXPECT_EQ(drag->startingPosition, glm::vec2(1, 0.5f));

    ui.Injected().PointerDown(ScreenOf({-3, -3, 0}), 1);  // beside the card
    ui.Injected().PointerMove(ScreenOf({-2, -2, 0}), 1);
    Frames(2);
    // These are still the totals of the first drag, as a press that begins off the card starts
    // none.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, 2);
}

TEST_F(TouchScene, FourItemsSnapAtNothingAThirdTwoThirdsAndOne) {
    ASSERT_EQ(swipe->pos.size(), 4u);
    // Item i of n sits at i / (n - 1), so four items are a third apart and the last lands on 1.
    const std::array<float, 4> expected{0, 1.0f / 3, 2.0f / 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(swipe->pos[i], expected[i]);
}

TEST_F(TouchScene, LetGoTheBarEasesToTheNearestItemWhichGrowsWhileTheOthersShrink) {
    struct Case {
        float dropped;  // the bar's value when the finger lifts
        int item;
    };
    // The nearest item wins on either side: 0.4 is 0.067 from 1/3 but 0.267 from 2/3, and 0.9 is
    // 0.1 from 1 but 0.233 from 2/3.
    for (const Case c : {Case{0.4f, 1}, Case{0.1f, 0}, Case{0.9f, 3}, Case{0.6f, 2}}) {
        // The case before left the outline hidden, so it is shown again for the check below to
        // mean something.
        outline->SetActive(true);
        ui.Injected().PointerDown({5, 5}, 2);
        Frames(1);
        // Set while the finger is down, when scroll_pos takes over the bar's value instead of the
        // bar being eased to an item.
        bar->SetValue(c.dropped);
        Frames(1);
        EXPECT_FLOAT_EQ(swipe->scroll_pos, c.dropped);
        ui.Injected().PointerUp({5, 5}, 2);
        Frames(1);
        // The first frame after the release closes a tenth of the gap: from 0.4 toward 1/3 the bar
        // reaches about 0.3933.
        EXPECT_NEAR(bar->Value(), c.dropped + (swipe->pos[c.item] - c.dropped) * 0.1f, 1e-5f) << c.dropped;
        // At a tenth of the gap per frame, 120 frames leave 0.9^120 of it, about 3e-6, far inside
        // the tolerance.
        Frames(120);
        EXPECT_NEAR(bar->Value(), swipe->pos[c.item], 1e-3f) << c.dropped;
        EXPECT_FALSE(outline->ActiveSelf()) << c.dropped;
        for (int i = 0; i < 4; ++i) {
            // The chosen item ends at full size and the others at 0.8 in x and y, while z is held
            // to be zero for them too.
            const float size = i == c.item ? 1.0f : 0.8f;
            EXPECT_NEAR(Scale(i).x, size, 1e-3f) << c.dropped << " item " << i;
            EXPECT_NEAR(Scale(i).y, size, 1e-3f) << c.dropped << " item " << i;
            EXPECT_EQ(Scale(i).z, 0.0f);
        }
    }
}

}  // namespace
}  // namespace pm::game::testing
