/*
 * Drives the on-screen buttons with fingers, keys, gamepad events or values set by hand, and
 * checks the throttle, brake and steering that reach the bike. A press does not act at once: each
 * button's input climbs while it is held and falls after it is let go, and the bike's values
 * follow from those inputs a frame later at most. The tests therefore count frames at 60 a second,
 * and set a button's sensitivity to 0 when they need its input to stand still.
 */
#include <algorithm>
#include <vector>

#include "engine/ui/Image.h"
#include "game/race/DrivingButtonLook.h"
#include "tests/game/race/DrivingWorld.h"

namespace pm::game::testing {
namespace {

using Controls = DrivingWorld;

InputEvent Axis(GamepadAxis axis, float value) { return GamepadAxisChange{0, axis, value}; }
InputEvent Pad(GamepadButton button, bool down) { return GamepadButtonChange{0, button, down}; }

TEST_F(Controls, GasHeldForATenthGivesHalfThrottleAndLettingGoEndsItWithinAFifth) {
    const ui::Color idle = engine.Find("Gas")->GetComponent<ui::Image>()->color;
    Finger("Gas", true);
    // The input rises by 5 a second, so 6 frames give 6 x 5 / 60 = 0.5.
    Frames(6);  // 0.1 s
    EXPECT_TRUE(Button("Gas").pressing);
    // The face lights up as the value rises: half way at half throttle.
    const auto& look = *engine.Find("Gas")->GetComponent<DrivingButtonLook>();
    EXPECT_NEAR(engine.Find("Gas")->GetComponent<ui::Image>()->color.r, (look.idle.r + look.pressed.r) / 2, 1e-3f);
    EXPECT_EQ(idle, look.idle);
    EXPECT_NEAR(Button("Gas").input, 0.5f, 1e-4f);
    EXPECT_NEAR(bike->accelFwd, 0.5f, 1e-4f);
    // By now the rise alone would come to 1.5, so this also checks that the throttle stops at 1.
    Frames(12);
    EXPECT_FLOAT_EQ(bike->accelFwd, 1.0f);

    Finger("Gas", false);
    // The fall is as fast as the rise: after 11 frames 1 - 11 x 5 / 60 = 0.08 is left, and the
    // twelfth frame brings it to 0.
    Frames(11);
    EXPECT_GT(bike->accelFwd, 0.0f);
    Frames(1);  // 0.2 s after letting go
    EXPECT_FALSE(Button("Gas").pressing);
    EXPECT_FLOAT_EQ(bike->accelFwd, 0.0f);
}

TEST_F(Controls, ATapShorterThanFourHundredthsOfASecondNeverSteers) {
    struct Case {
        int frames;  // held, at 60 a second
        bool steers;
    };
    // Two frames bring the input to 0.17, under the 0.2 that steering needs; three bring it to
    // 0.25, which passes it.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        float steered = 0;
        Finger("Left", true);
        Frames(c.frames);
        // Left is negative, so the minimum keeps the strongest steer seen in any frame, even if it
        // is gone by the end.
        steered = std::min(steered, bike->steerAmount);
        Finger("Left", false);
        // Watching goes on after the release, so a steer that comes late is caught as well, and
        // half a second is ample for the input to fall back to 0.
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            steered = std::min(steered, bike->steerAmount);
        }
        EXPECT_EQ(steered < 0, c.steers) << c.frames << " frames; steered " << steered;
        EXPECT_FLOAT_EQ(bike->steerAmount, 0.0f) << c.frames << " frames";
    }
}

TEST_F(Controls, SteeringStartsPastATenthOfFifthAndIsCutOnlyWhenBothSidesAreBelowATenth) {
    // The values are set by hand (no rise or fall), one frame each, in this order: the steering left
    // over from the row before counts.
    struct Row {
        float left, right;
        float steer;
    };
    const Row rows[] = {
        {0.5f, 0.0f, -0.5f},   // past 0.2: steers left
        {0.15f, 0.0f, -0.5f},  // below 0.2, not below 0.1: holds the last steer
        {0.2f, 0.0f, -0.5f},   // 0.2 itself does not steer
        {0.05f, 0.15f, -0.5f}, // only one side below 0.1: still held
        {0.05f, 0.3f, 0.3f},   // past 0.2 on the right
        {0.05f, 0.09f, 0.0f},  // both below 0.1: straight
        {0.15f, 0.0f, 0.0f},   // stays straight until a side passes 0.2
    };
    // With no sensitivity the buttons neither rise nor fall, so the values written below are the
    // ones the bike reads.
    for (const char* name : {"Left", "Right"}) Button(name).sensitivity = 0;
    for (const Row& r : rows) {
        Button("Left").input = r.left;
        Button("Right").input = r.right;
        Frames(1);
        EXPECT_FLOAT_EQ(bike->steerAmount, r.steer) << r.left << " / " << r.right;
        // The flag follows the left value alone and is strict at 0.2. It does not show the held
        // steer: at 0.15 it is off while the bike still steers.
        EXPECT_EQ(Button("Left").steer_bool, r.left > 0.2f) << r.left;
    }
}

TEST_F(Controls, TheBrakeTakesOverTheThrottleWhileItHasAValue) {
    Button("Gas").sensitivity = 0;
    Button("Brake").sensitivity = 0;
    Button("Gas").input = 0.8f;
    struct Row {
        float brake;
        float accelFwd, accelBack;
    };
    // The gas stays at 0.8 throughout. Any brake value shuts the throttle completely, and the last
    // row shows it coming back by itself once the brake is at 0.
    for (const Row r : {Row{0.4f, 0.0f, -0.4f}, Row{1.0f, 0.0f, -1.0f}, Row{0.0f, 0.8f, 0.0f}}) {
        Button("Brake").input = r.brake;
        Frames(1);
        EXPECT_FLOAT_EQ(bike->accelFwd, r.accelFwd) << r.brake;
        EXPECT_FLOAT_EQ(bike->accelBack, r.accelBack) << r.brake;
    }
}

TEST_F(Controls, HidingTheControlsLetsGoOfEveryButtonAndTheyStartAgainFromNothing) {
    Finger("Gas", true);
    // One button is held by a finger and the other by a key, because the two behave differently
    // when the controls come back.
    KeyDown(Key::Left);
    Frames(10);
    parts.mobileControls->SetActive(false);
    // No frame runs between hiding and these checks, so the buttons must be cleared by the hiding
    // itself and not by a later update.
    for (const char* name : {"Gas", "Left"}) {
        EXPECT_EQ(Button(name).input, 0.0f) << name;
        EXPECT_FALSE(Button(name).pressing) << name;
    }
    parts.mobileControls->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Button("Gas").pressing);  // the finger was let go of with the controls
    EXPECT_TRUE(Button("Left").pressing);  // the key is still down
    // One frame's rise from 0; the ten frames held before the hiding do not count.
    EXPECT_NEAR(Button("Left").input, 5.0f / 60, 1e-4f);
}

TEST_F(Controls, KeysAndGamepadsPressTheSameButtonsAsFingers) {
    struct Case {
        InputEvent down, up;
        const char* button;
    };
    // The axis releases stop at 0.1 and -0.2 in two rows, so a trigger or stick that does not
    // return fully to rest still has to let go.
    const Case cases[] = {
        {pm::KeyDown{Key::Up}, pm::KeyUp{Key::Up}, "Gas"},
        {pm::KeyDown{Key::W}, pm::KeyUp{Key::W}, "Gas"},
        {pm::KeyDown{Key::Down}, pm::KeyUp{Key::Down}, "Brake"},
        {pm::KeyDown{Key::S}, pm::KeyUp{Key::S}, "Brake"},
        {pm::KeyDown{Key::Left}, pm::KeyUp{Key::Left}, "Left"},
        {pm::KeyDown{Key::A}, pm::KeyUp{Key::A}, "Left"},
        {pm::KeyDown{Key::Right}, pm::KeyUp{Key::Right}, "Right"},
        {pm::KeyDown{Key::D}, pm::KeyUp{Key::D}, "Right"},
        {Axis(GamepadAxis::RightTrigger, 0.8f), Axis(GamepadAxis::RightTrigger, 0.1f), "Gas"},
        {Pad(GamepadButton::A, true), Pad(GamepadButton::A, false), "Gas"},
        {Axis(GamepadAxis::LeftTrigger, 1.0f), Axis(GamepadAxis::LeftTrigger, 0.0f), "Brake"},
        {Pad(GamepadButton::X, true), Pad(GamepadButton::X, false), "Brake"},
        {Axis(GamepadAxis::LeftX, -0.9f), Axis(GamepadAxis::LeftX, -0.2f), "Left"},
        {Pad(GamepadButton::DpadLeft, true), Pad(GamepadButton::DpadLeft, false), "Left"},
        {Axis(GamepadAxis::LeftX, 0.9f), Axis(GamepadAxis::LeftX, 0.0f), "Right"},
        {Pad(GamepadButton::DpadRight, true), Pad(GamepadButton::DpadRight, false), "Right"},
    };
    // The pad is announced before its first event, and under the same number 0 that Axis and Pad
    // use.
    ui.Injected().Push(GamepadConnected{0, true});
    for (const Case& c : cases) {
        ui.Injected().Push(c.down);
        Frames(6);
        // All four buttons are looked at, so an input that also presses a second button fails.
        for (const char* name : {"Gas", "Brake", "Left", "Right"})
            EXPECT_EQ(Button(name).pressing, name == std::string(c.button)) << c.button << ": " << name;
        // A trigger at 0.8 and a stick at 0.9 give 0.5 here as well: how far they are pushed does
        // not change the rise.
        EXPECT_NEAR(Button(c.button).input, 0.5f, 1e-4f) << c.button;  // the same rise as a finger's
        ui.Injected().Push(c.up);
        Frames(12);
        EXPECT_FALSE(Button(c.button).pressing) << c.button;
        EXPECT_EQ(Button(c.button).input, 0.0f) << c.button;
    }
}

TEST_F(Controls, LettingGoOfAKeyKeepsAFingersPressAndTheOtherWayRound) {
    // Key and finger hold the same button together, and each is let go in turn while the other
    // still holds; only when the last one leaves may the press end.
    KeyDown(Key::Up);
    Finger("Gas", true);
    Frames(2);
    KeyUp(Key::Up);
    Frames(2);
    EXPECT_TRUE(Button("Gas").pressing);
    KeyDown(Key::W);
    Finger("Gas", false);
    Frames(2);
    EXPECT_TRUE(Button("Gas").pressing);
    KeyUp(Key::W);
    Frames(1);
    EXPECT_FALSE(Button("Gas").pressing);
}

TEST_F(Controls, TheButtonsSitUnderTheThumbsAtPhoneSizeHiddenUntilTheStart) {
    EXPECT_FALSE(shownWhenBuilt);
    // Set before anything is measured, since the limits below are shares of this size.
    ui.SetScreenSize({2400, 1080});  // a long phone
    struct Place {
        const char* name;
        bool atTheLeft;
    };
    for (const Place p : {Place{"Left", true}, Place{"Right", true}, Place{"Brake", false}, Place{"Gas", false}}) {
        const glm::vec2 centre = *ui.ScreenCentreOf(*engine.Find(p.name));
        // Both comparisons are needed: a button in the middle, between 720 and 1680, would
        // otherwise pass as being on one of the sides.
        EXPECT_EQ(centre.x < 2400 * 0.3f, p.atTheLeft) << p.name << " at " << centre.x;
        EXPECT_EQ(centre.x > 2400 * 0.7f, !p.atTheLeft) << p.name << " at " << centre.x;
        EXPECT_LT(centre.y, 1080 * 0.35f) << p.name;
        // A null result means that no other element lies over the button and takes its touches.
        EXPECT_EQ(ui.CoveringElement(*engine.Find(p.name)), nullptr) << p.name;
    }
}

}  // namespace
}  // namespace pm::game::testing
