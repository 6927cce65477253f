// The window slide: one screen away when shown, then a fixed share of the way each frame.
#include "game/effects/UISlideIn.h"

#include <cmath>

#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using SlideIn = EffectsWorld;

// Plain pointers into one window's object, usable until that object or its parent is destroyed.
struct Slide {
    Object* object;
    UISlideIn* slide;
    ui::RectTransform* rect;
};

// The type and smooth are set inside Build, so the first showing already uses them. On return the
// window stands at its starting place and no frame has moved it yet.
Slide MakeSlide(EffectsWorld& w, SlideType type, float smooth, glm::vec2 rest = {0, 0}) {
    Slide s{};
    w.Build([&] {
        s.object = &w.Element("Window", rest);
        s.slide = &s.object->AddComponent<UISlideIn>();
        s.slide->slideType = type;
        s.slide->smooth = smooth;
    });
    s.rect = s.object->GetComponent<ui::RectTransform>();
    return s;
}

// With smooth 0.5 each frame covers 3 * 0.25 - 2 * 0.125 = 0.5 of what is left: -540 after one
// frame, -270 after two, about -0.26 after twelve. The x of 40 is off the slide's axis and must
// not change.
TEST_F(SlideIn, FromBottomOnA1080PixelScreenHalvesTheDistanceEachFrameAtSmoothOneHalf) {
    Slide s = MakeSlide(*this, SlideType::FromBottom, 0.5f, {40, 0});
    EXPECT_EQ(s.rect->anchoredPosition, glm::vec2(40, -1080));
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, -1080.0f / std::exp2(static_cast<float>(frame))) << frame;
        EXPECT_EQ(s.rect->anchoredPosition.x, 40) << frame;
    }
    // The component keeps the resting place itself, untouched by the sliding.
    EXPECT_EQ(s.slide->anchoredPosition, glm::vec2(40, 0));
}

TEST_F(SlideIn, EachEdgeStartsOneScreenAwayAlongItsAxis) {
    struct Case {
        SlideType type;
        glm::vec2 start;
    };
    // The offset is added to the resting place, not put in its stead: from the bottom, y starts at
    // 50 - 1080 = -1030. One frame at smooth 0.5 then leads to the midpoint, (-1030 + 50) / 2 =
    // -490.
    const Case cases[] = {{SlideType::FromBottom, {100, 50 - 1080}},
                          {SlideType::FromTop, {100, 50 + 1080}},
                          {SlideType::FromLeft, {100 - 1920, 50}},
                          {SlideType::FromRight, {100 + 1920, 50}}};
    for (const Case& c : cases) {
        Slide s = MakeSlide(*this, c.type, 0.5f, {100, 50});
        EXPECT_EQ(s.rect->anchoredPosition, c.start) << static_cast<int>(c.type);
        Frames(1);
        EXPECT_EQ(s.rect->anchoredPosition, (c.start + glm::vec2(100, 50)) * 0.5f) << static_cast<int>(c.type);
        // The window's parent goes with it, so that nothing of this case is left for the next one.
        engine.DestroyImmediate(s.object->GetTransform().Parent()->GetObject());
    }
}

// Values outside 0 to 1 must be clamped before the curve. Unclamped, -0.5 would give 3 * 0.25 + 2
// * 0.125 = 1 and arrive at once, while 2.5 would give 18.75 - 31.25 = -12.5 and fling the window
// away.
TEST_F(SlideIn, SmoothZeroStaysAwayOneOrMoreArrivesInTheFirstFrameAndBetweenItEasesBySmoothstep) {
    struct Case {
        float smooth;
        float yAfterOneFrame;
        float yAfterTenFrames;
    };
    // 0.25 closes h = 3 t^2 - 2 t^3 = 0.15625 of the way each frame.
    const float quarter = 1 - 0.15625f;
    const Case cases[] = {{0.0f, -1080, -1080},
                          {-0.5f, -1080, -1080},
                          {0.25f, -1080 * quarter, -1080 * std::pow(quarter, 10.0f)},
                          {1.0f, 0, 0},
                          {2.5f, 0, 0}};
    for (const Case& c : cases) {
        Slide s = MakeSlide(*this, SlideType::FromBottom, c.smooth);
        Frames(1);
        EXPECT_NEAR(s.rect->anchoredPosition.y, c.yAfterOneFrame, 0.01) << c.smooth;
        // Nine more after the first make ten, so the share left is raised to the tenth power:
        // about 0.183 for smooth 0.25, or y near -197.5.
        Frames(9);
        EXPECT_NEAR(s.rect->anchoredPosition.y, c.yAfterTenFrames, 0.01) << c.smooth;
        engine.DestroyImmediate(s.object->GetTransform().Parent()->GetObject());
    }
}

// After two frames 1920 / 4 = 480 is left. Showing it again adds a full screen to that, giving
// 2400, but the goal remains the first resting place: the next frame halves 2400 to 1200. Had 480
// become the new goal, it would be 1440.
TEST_F(SlideIn, ShownAgainMidwayItStartsOneScreenBeyondWhereItStood) {
    Slide s = MakeSlide(*this, SlideType::FromRight, 0.5f);
    Frames(2);
    ASSERT_FLOAT_EQ(s.rect->anchoredPosition.x, 480);
    s.object->SetActive(false);
    s.object->SetActive(true);
    EXPECT_FLOAT_EQ(s.rect->anchoredPosition.x, 480 + 1920);
    Frames(1);
    EXPECT_FLOAT_EQ(s.rect->anchoredPosition.x, 1200);
}

TEST_F(SlideIn, OnASmallerScreenItStillStartsAWholeScreenAway) {
    // The canvas keeps its 1080 units of height on a 720-pixel screen: the window starts 720 pixels
    // down, just out of sight, not two thirds of the way.
    ui.SetScreenSize({1280, 720});
    // Made after the screen size is set, since the starting place is worked out when the window is
    // shown.
    Slide s = MakeSlide(*this, SlideType::FromBottom, 0.5f);
    EXPECT_FLOAT_EQ(s.rect->anchoredPosition.y, -1080);
    EXPECT_NEAR(s.rect->ScreenCentre().y, 360 - 720, 1e-3);
}

// A NaN used in the easing would turn the position into NaN, and no later frame could bring it
// back. The frame run before the last check shows that the updates leave the window at rest too.
TEST_F(SlideIn, ASmoothThatIsNoNumberIsReportedAndTheWindowShownAtRest) {
    Slide s = MakeSlide(*this, SlideType::FromTop, std::nanf(""));
    EXPECT_TRUE(log.Contains("UISlideIn on \"Window\": smooth nan is not a number from 0 to 1; the window is shown at rest"));
    Frames(1);
    EXPECT_EQ(s.rect->anchoredPosition, glm::vec2(0, 0));
}

}  // namespace
}  // namespace pm::game::testing
