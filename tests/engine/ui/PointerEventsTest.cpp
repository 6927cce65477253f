/*
 * Feeds scripted presses, moves and releases to the UI through the fixture and checks which object
 * answers them. A test builds its images and buttons, runs a frame, hands in pointer events, runs
 * another frame and then reads click counters, tints or the shared journal. The canvas has the
 * reference size of 1920x1080, so positions in the tests read directly as screen positions.
 * Elements created later under the same parent lie on top, which the covering tests depend on.
 */
#include "tests/engine/ui/UiFixture.h"

namespace pm::testing {
namespace {

using ui::Button;

struct ReleaseCase {
    const char* name;
    glm::vec2 down, up;
    int clicks;
};

TEST_F(UiFixture, ButtonClicksOnlyWhenPressedAndReleasedInside) {
    const ReleaseCase cases[] = {
        {"inside, inside", {150, 150}, {190, 120}, 1},
        {"inside, released outside", {150, 150}, {400, 150}, 0},
        {"outside, released inside", {400, 150}, {150, 150}, 0},
        {"on the edge, inside", {100, 100}, {200, 200}, 1},
    };
    // The button spans 100 to 200 on both axes, so (190, 120) is inside and (400, 150) is not. The
    // last case presses and releases on two opposite corners, which shows that the edges count as
    // inside.
    Button& button = ButtonAt("BtnPlay", {100, 100}, {100, 100});
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        auto id = button.onClick.AddListener([&] { ++clicks; });
        // Press and release get a frame each, so the counter can be read between them.
        Down(c.down);
        Frame();
        EXPECT_EQ(clicks, 0) << "no click on the press itself";
        Up(c.up);
        Frame();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button.IsPressed());
        // The button outlives the pass but `clicks` does not. A listener left behind would write
        // through a dead reference in the next case.
        button.onClick.RemoveListener(id);
    }
}

TEST_F(UiFixture, ButtonShowsPressedLookWhileHeldAndDisabledLookWhenNotInteractable) {
    Button& button = ButtonAt("BtnPlay", {100, 100}, {100, 100});
    // Never null here: ButtonAt puts the Image on the object before it adds the Button.
    auto* image = button.GetObject().GetComponent<ui::Image>();
    Frame();
    EXPECT_EQ(image->tint, button.normalColor);
    Down({150, 150});
    Frame();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(image->tint, button.pressedColor);
    Up({150, 150});
    Frame();
    EXPECT_EQ(image->tint, button.normalColor);
    button.interactable = false;
    Frame();
    EXPECT_EQ(image->tint, button.disabledColor);
}

TEST_F(UiFixture, TapOnCoveredElementReachesTheCoverNotTheElement) {
    // The centre of this button is (200, 150), which the cover hides, while its strip from x 100
    // to 150 stays bare. It still counts as covered, and a tap on its centre goes to the cover.
    Button& below = ButtonAt("BtnLevel 7", {100, 100}, {200, 100});
    Button& cover = ButtonAt("Cover", {150, 50}, {400, 400});
    int belowClicks = 0, coverClicks = 0;
    CountClicks(below, belowClicks);
    CountClicks(cover, coverClicks);
    Frame();

    EXPECT_EQ(ui.CoveringElement(below.GetObject()), &cover.GetObject());
    EXPECT_EQ(ui.CoveringElement(cover.GetObject()), nullptr);
    Tap(*ui.ScreenCentreOf(below.GetObject()));
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(coverClicks, 1);

    // No frame runs between hiding the cover and asking again, so the query has to see the change
    // at once.
    cover.GetObject().SetActive(false);
    EXPECT_EQ(ui.CoveringElement(below.GetObject()), nullptr);
    Tap(*ui.ScreenCentreOf(below.GetObject()));
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(UiFixture, ChildOfAnElementDoesNotCoverIt) {
    Button& button = ButtonAt("BtnPlay", {100, 100}, {200, 100});
    // The label has an image of its own and fills the button exactly, so the raycast stops at the
    // label. CoveringElement must still answer null, because the label is a descendant of the
    // button.
    Object& label = Panel("Label", {0, 0}, {200, 100}, &button.GetObject());
    int clicks = 0;
    CountClicks(button, clicks);
    Frame();
    EXPECT_EQ(ui.Raycast({150, 150}), &label);
    EXPECT_EQ(ui.CoveringElement(button.GetObject()), nullptr);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "the press on the child bubbles up to the button";
}

// The two counts are what one tap on the group's button should give.
struct GroupCase {
    const char* name;
    bool blocksRaycasts;
    bool interactable;
    int belowClicks, groupButtonClicks;
};

TEST_F(UiFixture, CanvasGroupBlocksOrLetsTouchesThrough) {
    const GroupCase cases[] = {
        {"blocks, interactable", true, true, 0, 1},
        {"blocks, not interactable", true, false, 0, 0},
        {"lets through", false, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button& below = ButtonAt("Below", {100, 100}, {200, 200});
        Object& group = Panel("Popup", {0, 0}, {1000, 1000});
        auto& g = group.AddComponent<ui::CanvasGroup>();
        // Without blocking, the group's panel and its button both drop out of the raycast and the
        // tap falls to the lower button. With blocking but no interaction the tap is swallowed, so
        // neither button clicks.
        g.blocksRaycasts = c.blocksRaycasts;
        g.interactable = c.interactable;
        Button& inGroup = ButtonAt("BtnOk", {150, 150}, {20, 20}, &group);
        int belowClicks = 0, groupClicks = 0;
        CountClicks(below, belowClicks);
        CountClicks(inGroup, groupClicks);
        Frame();
        Tap({160, 160});  // on the group's button, above the lower one
        EXPECT_EQ(belowClicks, c.belowClicks);
        EXPECT_EQ(groupClicks, c.groupButtonClicks);
        // The listeners refer to this pass's counters, so the buttons have to go before the
        // counters do.
        engine.DestroyImmediate(below.GetObject());
        engine.DestroyImmediate(group);
    }
}

struct IgnoreCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*disable)(Button&);
};

TEST_F(UiFixture, DisabledOrNonInteractableButtonIgnoresTapsButStillCatchesThem) {
    const IgnoreCase cases[] = {
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }},
        {"group not interactable", [](Button& b) { b.GetObject().AddComponent<ui::CanvasGroup>().interactable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buttons have the same rectangle; the second is created later and so takes the tap.
        Button& below = ButtonAt("Below", {100, 100}, {100, 100});
        Button& button = ButtonAt("BtnPlay", {100, 100}, {100, 100});
        int clicks = 0, belowClicks = 0;
        CountClicks(button, clicks);
        CountClicks(below, belowClicks);
        c.disable(button);
        Frame();
        Tap({150, 150});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(belowClicks, 0) << "the ignored button still covers what lies below";
        // A press taken while disabled does not click once the button is enabled again.
        Down({150, 150});
        // This frame makes the press count while the button is still off. Without it, press and
        // release would both be handled after the button is enabled again.
        Frame();
        button.interactable = true;
        button.SetEnabled(true);
        // Each way of switching the button off is undone whatever the case was; for the ways not
        // used this changes nothing.
        for (auto* g : button.GetObject().GetComponents<ui::CanvasGroup>()) g->interactable = true;
        Up({150, 150});
        Frame();
        EXPECT_EQ(clicks, 0);
        engine.DestroyImmediate(button.GetObject());
        engine.DestroyImmediate(below.GetObject());
    }
}

TEST_F(UiFixture, TwoFingersOnTwoElementsEachGetTheirOwnDownAndUp) {
    // The fingers lift in the order they came down, then in reverse, so a mix-up of pointer ids
    // shows in one of the passes.
    const std::vector<PointerId> releaseOrders[] = {{1, 2}, {2, 1}};
    Object& left = Panel("Brake", {0, 0}, {300, 300});
    Object& right = Panel("Throttle", {1600, 0}, {300, 300});
    left.AddComponent<PointerRecorder>(&journal, "Brake");
    right.AddComponent<PointerRecorder>(&journal, "Throttle");
    Frame();
    for (const auto& order : releaseOrders) {
        Down({100, 100}, 1);
        Frame();
        Down({1700, 100}, 2);
        Frame();
        // Taking the journal also empties it, so the releases below are compared on their own.
        EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Brake down 1", "Throttle down 2"}));
        std::vector<std::string> expected;
        for (PointerId id : order) {
            glm::vec2 at = id == 1 ? glm::vec2(100, 100) : glm::vec2(1700, 100);
            Up(at, id);
            Frame();
            std::string who = id == 1 ? "Brake" : "Throttle";
            // On a release over the pressed element the click is reported before the up.
            expected.push_back(who + " click " + std::to_string(id));
            expected.push_back(who + " up " + std::to_string(id));
        }
        EXPECT_EQ(TakeJournal(), expected);
    }
}

TEST_F(UiFixture, PointerUpGoesToTheElementThatHadTheDown) {
    Object& pedal = Panel("Throttle", {0, 0}, {300, 300});
    // This recorder shares the journal, so an up sent to the element under the finger would show
    // as "Elsewhere up 3".
    Panel("Elsewhere", {1000, 0}, {300, 300}).AddComponent<PointerRecorder>(&journal, "Elsewhere");
    pedal.AddComponent<PointerRecorder>(&journal, "Throttle");
    Frame();
    Down({100, 100}, 3);
    // The release is over another element, so the pedal gets its up but no click. All three events
    // are handled in one frame and must keep their order.
    Move({1100, 100}, 3);
    Up({1100, 100}, 3);
    Frame();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"Throttle down 3", "Throttle up 3"}));
}

TEST_F(UiFixture, ListenersAddedOrRemovedDuringAClickWaitForTheNextOne) {
    Button& button = ButtonAt("BtnMode", {100, 100}, {100, 100});
    std::vector<std::string> calls;
    // Captured by reference: the first listener reads it at the click, by which time it holds the
    // real id.
    ui::UiEvent<>::ListenerId second = 0;
    button.onClick.AddListener([&] {
        calls.push_back("first");
        button.onClick.AddListener([&] { calls.push_back("added"); });
        button.onClick.RemoveListener(second);
    });
    second = button.onClick.AddListener([&] { calls.push_back("second"); });
    // The 2 is stored with the listener and passed to it at each click.
    button.onClick.AddListener(std::function<void(int)>([&](int mode) { calls.push_back("mode " + std::to_string(mode)); }), 2);
    Frame();
    Tap({150, 150});
    // A removal takes effect within the running click, so "second" is never heard, while the
    // listener added in that click stays silent until the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "mode 2"}));
    calls.clear();
    Tap({150, 150});
    // This tap adds another "added" listener, which would first be heard on a third tap, so the
    // word appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "mode 2", "added"}));
}

TEST_F(UiFixture, OverlayLayerIsHitFirstAndSurvivesSceneLoads) {
    // Even a high sort order on the scene's canvas must not lift it above the overlay.
    canvas->sortOrder = 100;
    Button& scene = ButtonAt("BtnPlay", {100, 100}, {200, 200});
    Object& ad = engine.CreateObject("Close ad", &ui.Overlay().GetTransform());
    ad.AddComponent<ui::RectTransform>().Stretch();
    ad.AddComponent<ui::Image>();
    auto& close = ad.AddComponent<Button>();
    int sceneClicks = 0, adClicks = 0;
    CountClicks(scene, sceneClicks);
    CountClicks(close, adClicks);
    Frame();
    EXPECT_EQ(ui.CoveringElement(scene.GetObject()), &ad);
    Tap({150, 150});
    EXPECT_EQ(sceneClicks, 0);
    EXPECT_EQ(adClicks, 1);

    // Menu builds nothing, so finding the ad afterwards proves that it outlived the load.
    engine.MutableScenes().Add("Menu", [](Engine&) {});
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    ASSERT_NE(engine.Find("Close ad"), nullptr);
    Tap({150, 150});
    EXPECT_EQ(adClicks, 2);
}

TEST_F(UiFixture, ReadTextFindsTheLabelOfAnElement) {
    Button& button = ButtonAt("BtnPlay", {0, 0}, {100, 100});
    Object& label = engine.CreateObject("Label", &button.GetTransform());
    label.AddComponent<ui::RectTransform>().Stretch();
    label.AddComponent<ui::Text>().text = "PLAY";
    EXPECT_EQ(ui::UiSystem::ReadText(button.GetObject()), std::optional<std::string>("PLAY"));
    // The search goes deeper than direct children: the label sits two levels below the canvas.
    EXPECT_EQ(ui::UiSystem::ReadText(CanvasObject()), std::optional<std::string>("PLAY"));
    EXPECT_EQ(ui::UiSystem::ReadText(engine.CreateObject("Empty")), std::nullopt);
}

}  // namespace
}  // namespace pm::testing
