// A button panel put back for its entry animation whenever it is hidden.
#include "game/effects/UIButtons.h"

#include <vector>

#include "tests/game/effects/EffectsWorld.h"

namespace pm::game::testing {
namespace {

using PanelButtons = EffectsWorld;

// The buttons start at different x places, so a coordinate that should be kept can be told from
// one that is set. The positions are read straight after the panel is hidden, with no frame run.
TEST_F(PanelButtons, HidingThePanelPutsEachButtonAtItsStartingPlace) {
    struct Case {
        int buttons;
        std::vector<glm::vec3> after;  // each button, from (i, 1, 2)
    };
    // The place in the list decides: the first button goes to x = 6, the second to x = -6, and the
    // later ones to y = -4, each keeping its other coordinates. Button 3 goes from (3, 1, 2) to
    // (3, -4, 2).
    const Case cases[] = {
        {1, {{6, 1, 2}}},
        {2, {{6, 1, 2}, {-6, 1, 2}}},
        {4, {{6, 1, 2}, {-6, 1, 2}, {2, -4, 2}, {3, -4, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        Object* panel = nullptr;
        std::vector<Object*> buttons;
        Build([&] {
            panel = &Make("Panel");
            auto& reset = panel->AddComponent<UIButtons>();
            for (int i = 0; i < c.buttons; ++i) {
                Object& button = Make("Button", panel);
                button.GetTransform().SetLocalPosition({static_cast<float>(i), 1, 2});
                reset.bt.push_back(&button);
                buttons.push_back(&button);
            }
        });
        // An extra child that is not one of the panel's buttons is not moved.
        Object* other = nullptr;
        // The label is a child of the panel but is not listed in `bt`, and only the listed objects
        // may move.
        Build([&] { other = &Make("Label", panel); });
        other->GetTransform().SetLocalPosition({9, 9, 9});
        panel->SetActive(false);
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_TRUE(Near(buttons[i]->GetTransform().LocalPosition(), c.after[i])) << i;
        EXPECT_TRUE(Near(other->GetTransform().LocalPosition(), {9, 9, 9}));
        engine.DestroyImmediate(*panel);
    }
}

// Hiding places the buttons, and showing only sets the delay back to 0.25. If showing moved them
// as well, the button would jump from 0 to x = 6.
TEST_F(PanelButtons, ShowingThePanelResetsTheDelayAndLeavesTheButtonsAlone) {
    Object* panel = nullptr;
    Object* button = nullptr;
    Build([&] {
        panel = &Make("Panel");
        button = &Make("Button", panel);
        panel->AddComponent<UIButtons>().bt = {button};
    });
    panel->SetActive(false);
    button->GetTransform().SetLocalPosition({0, 0, 0});  // the entry animation brings it in
    auto& reset = *panel->GetComponent<UIButtons>();
    // Any value other than 0.25 would do; it stands for a delay that has been changed since the
    // last showing.
    reset.delay = 3;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(reset.delay, 0.25f);
    EXPECT_TRUE(Near(button->GetTransform().LocalPosition(), {0, 0, 0}));
}

// The destroyed button keeps its place in the list. The second one therefore still counts as
// second and goes to x = -6; if the list closed up, it would go to 6.
TEST_F(PanelButtons, AButtonThatIsGoneIsPassedOver) {
    Object* panel = nullptr;
    Object* first = nullptr;
    Object* second = nullptr;
    Build([&] {
        panel = &Make("Panel");
        first = &Make("First", panel);
        second = &Make("Second", panel);
        panel->AddComponent<UIButtons>().bt = {first, second};
    });
    engine.DestroyImmediate(*first);
    panel->SetActive(false);
    EXPECT_TRUE(Near(second->GetTransform().LocalPosition(), {-6, 0, 0}));
}

}  // namespace
}  // namespace pm::game::testing
