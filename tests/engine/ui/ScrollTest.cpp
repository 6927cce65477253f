/*
 * Swipes, taps and drags on a paged view and a scroll bar, with the resulting page, position and
 * value checked after the frames have run. PagedFixture builds the view, and its Swipe helper
 * plays a drag followed by enough frames for the snap to finish. The view, button list and page
 * log are shared by the fixture's methods, so a test that builds more than once must destroy the
 * view and clear both lists in between.
 */
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Scrollbar.h"
#include "tests/engine/ui/UiFixture.h"

namespace pm::testing {
namespace {

// A view 800 wide at (100, 100) with four pages, a button on each page.
struct PagedFixture : UiFixture {
    ui::PagedScrollView* view = nullptr;
    // Indexed by page. These are plain pointers into the view's tree and die with it.
    std::vector<ui::Button*> buttons;
    std::vector<int> pagesSeen;

    void Build(int startingPage) {
        // The content and starting page are set after the component is added, so the first frame
        // has to wait until the whole tree stands.
        engine.BuildObjects([&] { BuildView(startingPage); });
        Frame();
    }
    void BuildView(int startingPage) {
        Object& v = Panel("Levels", {100, 100}, {800, 400});
        v.AddComponent<ui::RectMask>();
        view = &v.AddComponent<ui::PagedScrollView>();
        Object& content = engine.CreateObject("Content", &v.GetTransform());
        view->content = &content.AddComponent<ui::RectTransform>();
        view->startingPage = startingPage;
        for (int i = 0; i < 4; ++i) {
            Object& page = engine.CreateObject("Page " + std::to_string(i), &content.GetTransform());
            page.AddComponent<ui::RectTransform>();
            // On the page shown, this button covers x 400 to 600 and y 200 to 400 on the screen.
            // Its centre, (500, 300), is where Swipe presses.
            ui::Button& b = ButtonAt("BtnLevel " + std::to_string(i + 1), {300, 100}, {200, 200}, &page);
            buttons.push_back(&b);
        }
        view->onPageChanged.AddListener([this](int p) { pagesSeen.push_back(p); });
    }
    // A swipe across the view by `dx` pixels, over several frames, then enough frames to snap.
    void Swipe(float dx) {
        glm::vec2 from{500, 300};
        Down(from);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            // For a `dx` of -200 the finger passes through -50, -100, -150 and -200.
            Move(from + glm::vec2(dx * static_cast<float>(i) / 4, 0));
            Frame();
        }
        Up(from + glm::vec2(dx, 0));
        for (int i = 0; i < 30; ++i) Frame();
    }
};

struct SwipeCase {
    const char* name;
    int start;
    float dx;
    int page;
};

TEST_F(PagedFixture, SwipeTurnsPagesAndShortSwipesSnapBack) {
    // A page is 800 wide. A swipe of 200 turns it and one of 60 does not, so the threshold lies
    // between; 500 is 0.625 of a page, which is nearest to the next one.
    const SwipeCase cases[] = {
        {"left past the threshold", 0, -200, 1},
        {"right past the threshold", 2, 200, 1},
        {"short swipe snaps back", 1, -60, 1},
        {"more than half a page, nearest", 0, -500, 1},
        {"nothing before the first", 0, 300, 0},
        {"nothing after the last", 3, -300, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.start);
        EXPECT_EQ(view->CurrentPage(), c.start);
        int clicks = 0;
        for (auto* b : buttons) CountClicks(*b, clicks);
        Swipe(c.dx);
        EXPECT_EQ(view->CurrentPage(), c.page);
        EXPECT_FLOAT_EQ(view->Position(), static_cast<float>(c.page)) << "snapped onto the page";
        EXPECT_EQ(clicks, 0) << "a swipe that starts on a button is not a click";
        // The listener is in place before the first frame, so an empty list also shows that taking
        // the starting page is not reported as a change.
        EXPECT_EQ(pagesSeen, c.page == c.start ? std::vector<int>{} : std::vector<int>{c.page});
        // The page shown is the one under the finger.
        auto centre = ui.ScreenCentreOf(buttons[static_cast<size_t>(c.page)]->GetObject());
        ASSERT_TRUE(centre);
        EXPECT_NEAR(centre->x, 500, 1e-3f);
        EXPECT_EQ(ui.Raycast(*centre), &buttons[static_cast<size_t>(c.page)]->GetObject());
        engine.DestroyImmediate(view->GetObject());
        buttons.clear();
        pagesSeen.clear();
    }
}

TEST_F(PagedFixture, PagesOutsideTheViewCannotBeTapped) {
    Build(0);
    // Page 1's button sits at x 1100..1300 on the screen, outside the view's mask.
    auto next = ui.ScreenCentreOf(buttons[1]->GetObject());
    ASSERT_TRUE(next);
    // Page 1 begins one view width further right: 100 + 800 + 300 puts the button's left edge at
    // 1200 and its centre at 1300. That is still on the 1920 wide screen, so it is the mask that
    // stops the raycast.
    EXPECT_NEAR(next->x, 1300, 1e-3f);
    EXPECT_EQ(ui.Raycast(*next), nullptr);
    int clicks = 0;
    CountClicks(*buttons[0], clicks);
    Tap({500, 300});
    EXPECT_EQ(clicks, 1) << "a tap without a drag still clicks the page's button";
}

TEST_F(UiFixture, ScrollbarValueFollowsTheHandleDrag) {
    Object& bar = Panel("Volume", {100, 100}, {1000, 40});
    auto& scrollbar = bar.AddComponent<ui::Scrollbar>();
    Object& handle = engine.CreateObject("Handle", &bar.GetTransform());
    scrollbar.handle = &handle.AddComponent<ui::RectTransform>();
    handle.AddComponent<ui::Image>();
    // A fifth of the 1000 wide bar gives a handle of 200 and leaves 800 to travel.
    scrollbar.size = 0.2f;
    std::vector<float> values;
    scrollbar.onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Frame();

    struct Case {
        float x;
        float value;
    };
    // The handle (200 wide) is centred on the pointer: its centre runs from 200 to 1000.
    const Case cases[] = {{600, 0.5f}, {1000, 1.0f}, {1090, 1.0f}, {150, 0.0f}, {400, 0.25f}};
    Down({600, 120});
    Frame();
    for (const auto& c : cases) {
        Move({c.x, 120});
        Frame();
        EXPECT_NEAR(scrollbar.Value(), c.value, 1e-5f) << c.x;
        glm::vec2 corners[4];
        scrollbar.handle->ScreenCorners(corners);
        // The left edge follows the value: 0.25 puts it at 300.
        EXPECT_NEAR(corners[0].x, 100 + c.value * 800, 1e-2f);
        EXPECT_NEAR(corners[2].x - corners[0].x, 200, 1e-2f);
    }
    Up({400, 120});
    Frame();
    // Five moves leave four entries, because 1000 and 1090 both give 1.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.25f})) << "changes only";
    scrollbar.SetValue(7);
    EXPECT_EQ(scrollbar.Value(), 1.0f);
}

}  // namespace
}  // namespace pm::testing
