/*
 * Checks how raw input events become the per-frame state that the game asks for. Events are queued
 * on a source and have no effect until BeginFrame, which clears the previous frame's down and up
 * marks, applies the queue in order and leaves what is still held. Most tests queue events by hand
 * through the injected source. The last one feeds real SDL events through the window's translator
 * to check coordinates, finger numbering and which events are dropped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Input.h"

namespace pm {
namespace {

// The source is registered once here, so a test only has to queue events and call BeginFrame.
struct InputTest : ::testing::Test {
    Input input;
    InjectedInput injected;
    InputTest() { input.AddSource(injected); }
};

TEST_F(InputTest, KeysAndTheBackKeyAreDownOnlyInTheFrameTheyWentDown) {
    injected.KeyDown(Key::Escape);
    injected.KeyDown(Key::Space);
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_TRUE(input.KeyDownThisFrame(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));

    // A frame with no events: the down marks go, while Space stays held because no release has
    // arrived.
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed()) << "one press is one back";
    EXPECT_FALSE(input.KeyDownThisFrame(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));

    injected.KeyUp(Key::Space);
    injected.KeyDown(Key::Space);  // a second press within one frame: it went down, and is held
    injected.KeyUp(Key::Escape);
    // For Space the release and the new press are both applied, so it counts as up this frame and
    // still ends held. Releasing Escape is not a back press.
    input.BeginFrame();
    EXPECT_TRUE(input.KeyUpThisFrame(Key::Space));
    EXPECT_TRUE(input.KeyHeld(Key::Space));
    EXPECT_FALSE(input.KeyHeld(Key::Escape));
    EXPECT_FALSE(input.BackPressed());
}

// A tap shorter than a frame must not be lost: down and up are both set, held is already false,
// and the press point is kept apart from the last position.
TEST_F(InputTest, PointerPressedAndReleasedInOneFrameIsSeenBothWays) {
    injected.PointerDown({10, 20}, 1);
    injected.PointerUp({12, 22}, 1);
    injected.PointerDown({500, 20}, 2);
    input.BeginFrame();
    const Input::Pointer* tap = input.FindPointer(1);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->downThisFrame);
    EXPECT_TRUE(tap->upThisFrame);
    EXPECT_FALSE(tap->held);
    EXPECT_EQ(tap->pressPosition, glm::vec2(10, 20));
    EXPECT_EQ(tap->position, glm::vec2(12, 22));
    EXPECT_EQ(input.FrameEvents().size(), 3u);

    // Pointer 1 had to survive the frame of its release so the game could see it, and is dropped
    // only now. Pointer 2 is still held but no longer newly down.
    input.BeginFrame();
    EXPECT_EQ(input.FindPointer(1), nullptr) << "a lifted finger is forgotten a frame later";
    ASSERT_NE(input.FindPointer(2), nullptr);
    EXPECT_TRUE(input.AnyPointerHeld());
    EXPECT_FALSE(input.AnyPointerDown());
    EXPECT_TRUE(input.FrameEvents().empty());
}

TEST_F(InputTest, GamepadButtonsAndSticksAreReadablePerPad) {
    injected.Push(GamepadButtonChange{0, GamepadButton::A, true});  // before it is connected: ignored
    input.BeginFrame();
    EXPECT_FALSE(input.GamepadConnectedAt(0));
    EXPECT_FALSE(input.GamepadButtonHeld(0, GamepadButton::A));

    injected.Push(GamepadConnected{0, true});
    injected.Push(GamepadButtonChange{0, GamepadButton::A, true});
    injected.Push(GamepadAxisChange{0, GamepadAxis::LeftX, -0.5f});
    // An axis value beyond the range is clamped: 3.0 reads as 1.0 below.
    injected.Push(GamepadAxisChange{0, GamepadAxis::RightTrigger, 3.0f});
    input.BeginFrame();
    EXPECT_TRUE(input.GamepadButtonDownThisFrame(0, GamepadButton::A));
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(0, GamepadAxis::LeftX), -0.5f);
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(0, GamepadAxis::RightTrigger), 1.0f);
    EXPECT_FALSE(input.GamepadButtonHeld(1, GamepadButton::A));
    // Pad numbers are kept as given, gaps included, so the list reads 0 and 3 and is not
    // renumbered.
    injected.Push(GamepadConnected{3, true});
    input.BeginFrame();
    EXPECT_EQ(input.ConnectedGamepads(), (std::vector<int>{0, 3}));
    EXPECT_FALSE(input.GamepadButtonDownThisFrame(0, GamepadButton::A));
    EXPECT_TRUE(input.GamepadButtonHeld(0, GamepadButton::A));
    // Under a full-screen ad the game sees no pad, as it sees no key.
    input.SetKeysBlocked(true);
    // Blocking takes effect at once, without a BeginFrame, and hides the state without erasing it:
    // after unblocking, A still reads as held although no new press was queued.
    EXPECT_FALSE(input.GamepadButtonHeld(0, GamepadButton::A));
    EXPECT_EQ(input.GamepadAxisValue(0, GamepadAxis::LeftX), 0.0f);
    input.SetKeysBlocked(false);
    EXPECT_TRUE(input.GamepadButtonHeld(0, GamepadButton::A));

    // Unplugging clears the pad's buttons and axes. Without that, A would stay held forever, since
    // no release can arrive any more.
    injected.Push(GamepadConnected{0, false});
    input.BeginFrame();
    EXPECT_EQ(input.ConnectedGamepads(), std::vector<int>{3});
    EXPECT_FALSE(input.GamepadButtonHeld(0, GamepadButton::A));
    EXPECT_FLOAT_EQ(input.GamepadAxisValue(0, GamepadAxis::LeftX), 0.0f);
}

TEST(KeyNames, RoundTripAndAliases) {
    // Walks the enum by number from 1 up to Count, so a newly added key without a working name
    // fails here. Value 0 is left out.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        Key key = static_cast<Key>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Lookup ignores case ("RETURN", "f12") and accepts aliases such as "back" for Escape. A name
    // that matches no key gives an empty result, not a default key.
    const Case cases[] = {{"Escape", Key::Escape}, {"back", Key::Escape}, {"RETURN", Key::Enter}, {"7", Key::Num7},
                          {"f12", Key::F12}, {"unknown", std::nullopt}, {"", std::nullopt}, {"shift", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

// SDL events as the window hands them over: mouse and fingers become pointers in drawable pixels
// with y up, SDL's mouse copies of touches are dropped, Escape is the back key.
TEST(SdlInputTest, TranslatesWindowEventsIntoPointersAndKeys) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner block destroys the input objects before the window that the translator was
        // built on.
        SdlInput sdl(window);
        Input input;
        input.AddSource(sdl);
        auto feed = [&](SDL_Event e) { return sdl.Feed(e); };

        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = 50;
        EXPECT_TRUE(feed(e));
        // The same left click, now marked as SDL's mouse copy of a touch. Accepting it would make
        // one finger count as two pointers.
        e.button.which = SDL_TOUCH_MOUSEID;
        EXPECT_FALSE(feed(e)) << "a touch's mouse copy";
        SDL_Event f{};
        f.type = SDL_FINGERDOWN;
        f.tfinger.touchId = 7;
        f.tfinger.fingerId = 42;
        f.tfinger.x = 0.5f;
        f.tfinger.y = 0.25f;
        EXPECT_TRUE(feed(f));
        f.tfinger.fingerId = 43;
        EXPECT_TRUE(feed(f));
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = SDLK_ESCAPE;
        EXPECT_TRUE(feed(k));
        k.key.repeat = 1;
        EXPECT_FALSE(feed(k)) << "key repeat is not a new press";

        input.BeginFrame();
        ASSERT_NE(input.FindPointer(kMousePointer), nullptr);
        // SDL counts y from the top and the game from the bottom: 360 - 50 = 310.
        EXPECT_EQ(input.FindPointer(kMousePointer)->position, glm::vec2(100, 310));
        ASSERT_NE(input.FindPointer(1), nullptr);
        ASSERT_NE(input.FindPointer(2), nullptr);
        // Finger positions are fractions of the window: 0.5 * 640 = 320, and 360 - 0.25 * 360 =
        // 270. Fingers 42 and 43 became pointers 1 and 2, in the order they went down.
        EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(320, 270));
        EXPECT_TRUE(input.BackPressed());

        f.type = SDL_FINGERUP;
        f.tfinger.fingerId = 42;
        EXPECT_TRUE(feed(f));
        f.type = SDL_FINGERDOWN;
        f.tfinger.fingerId = 44;
        EXPECT_TRUE(feed(f));
        // Both events fall in one frame: finger 42 frees number 1 and finger 44 takes it at once,
        // so pointer 1 shows an up and a down together. Finger 43 keeps number 2 throughout.
        input.BeginFrame();
        EXPECT_TRUE(input.FindPointer(1)->upThisFrame);
        EXPECT_TRUE(input.FindPointer(1)->downThisFrame) << "the lifted finger's number is given to the new one";
        EXPECT_TRUE(input.FindPointer(2)->held);

        f.type = SDL_FINGERUP;
        // Finger 99 has no pointer number because its press was not seen, so its release is
        // reported as unused.
        f.tfinger.fingerId = 99;
        EXPECT_FALSE(feed(f)) << "a finger that went down before we started";
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace pm
