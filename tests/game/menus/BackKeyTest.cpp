// The back key presses a menu's controls as a finger would: the open pop-up's closing control first,
// else the back control, and neither when it is covered, not interactable or inactive.
#include "game/menus/BackKey.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/menus/MenuWorld.h"

namespace pm::game {
namespace {

// Stacks three layers on a canvas: the back control, a stretched pop-up with its own closing
// control, and a stretched panel over both. Listeners count the presses, so a case can tell which
// control was reached.
struct BackKeyTest : testing::MenuWorld {
    int backs = 0, closes = 0;
    ui::Button* back = nullptr;
    ui::Button* close = nullptr;
    Object* popup = nullptr;
    Object* cover = nullptr;

    void SetUp() override {
        engine.BuildObjects([&] {
            Object& canvas = engine.CreateObject("Canvas");
            canvas.AddComponent<ui::RectTransform>();
            canvas.AddComponent<ui::Canvas>();
            back = &Control(canvas, "BtnBack", {-800, 450});
            back->onClick.AddListener([this] { ++backs; });
            popup = &engine.CreateObject("Popup", &canvas.GetTransform());
            popup->AddComponent<ui::RectTransform>().Stretch();
            popup->AddComponent<ui::Image>();
            close = &Control(*popup, "BtnOk", {0, 0});
            close->onClick.AddListener([this] { ++closes; });
            popup->SetActive(false);
            // Created last under the canvas, so when active it lies over the pop-up as well as the
            // back control.
            cover = &engine.CreateObject("Loading", &canvas.GetTransform());
            cover->AddComponent<ui::RectTransform>().Stretch();
            cover->AddComponent<ui::Image>();
            cover->SetActive(false);
            BackKey& key = canvas.AddComponent<BackKey>();
            key.back = back;
            // Pairs a pop-up with the control that closes it; an open one takes the key before the
            // back control does.
            key.popups = {{popup, close}};
        });
        Frame();
    }
    ui::Button& Control(Object& parent, const std::string& name, glm::vec2 at) {
        Object& o = engine.CreateObject(name, &parent.GetTransform());
        o.AddComponent<ui::RectTransform>().Size({200, 120}).At(at);
        o.AddComponent<ui::Image>();
        return o.AddComponent<ui::Button>();
    }
};

TEST_F(BackKeyTest, ItPressesOnlyWhatAFingerCouldPress) {
    struct Case {
        const char* state;
        bool popupOpen, covered, backInteractable;
        int backs, closes;
    };
    // In the last row the closing control is covered, and the press must not fall through to the
    // back control either, so both counts stay 0.
    const Case cases[] = {
        {"nothing open", false, false, true, 1, 0},
        {"a pop-up open", true, false, true, 0, 1},
        {"the back control covered", false, true, true, 0, 0},
        {"the back control not interactable", false, false, false, 0, 0},
        {"a pop-up under a loading panel", true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The cases share one set of objects, so the counters and all three switches are set
        // afresh; a cover left on by one row would block the next.
        backs = closes = 0;
        popup->SetActive(c.popupOpen);
        cover->SetActive(c.covered);
        back->interactable = c.backInteractable;
        Back();
        EXPECT_EQ(backs, c.backs);
        EXPECT_EQ(closes, c.closes);
    }
}

}  // namespace
}  // namespace pm::game
