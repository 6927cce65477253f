#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Window;
union SDL_Event;

namespace pm {

// Screen positions are in pixels of the drawable, origin at the bottom-left corner, y up: the same
// frame the renderer's viewport and the UI's canvases use.

// The mouse is one pointer; each finger on the touch screen is its own pointer, numbered from 1 in
// the order they touch and kept until lifted.
using PointerId = int;
inline constexpr PointerId kMousePointer = 0;

enum class Key {
    Unknown,
    Escape,  // the phone's back key
    Enter, Space, Backspace, Tab,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// Lower-case names for scripts and settings: "escape", "enter", "space", "left", "a", "0", "f1" ...
std::string_view KeyName(Key key);
// Case-insensitive; nullopt for a name that is no key.
std::optional<Key> KeyFromName(std::string_view name);

enum class GamepadButton {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
// Sticks read -1..1 (x right, y up); triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What an event source reports. Gamepads are numbered by the source from 0.
struct PointerDown { PointerId pointer; glm::vec2 position; };
struct PointerMove { PointerId pointer; glm::vec2 position; };
struct PointerUp { PointerId pointer; glm::vec2 position; };
struct KeyDown { Key key; };
struct KeyUp { Key key; };
struct GamepadConnected { int pad; bool connected; };
struct GamepadButtonChange { int pad; GamepadButton button; bool down; };
struct GamepadAxisChange { int pad; GamepadAxis axis; float value; };
using InputEvent = std::variant<PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, GamepadConnected,
                                GamepadButtonChange, GamepadAxisChange>;

// Where input comes from: SDL in play, a queue in tests and scripted play.
class InputEventSource {
public:
    virtual ~InputEventSource() = default;
    // Appends the events that arrived since the last call, in the order they happened.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Events pushed by code: tests and the script runner press, release, tap and hold without SDL.
class InjectedInput final : public InputEventSource {
public:
    void Poll(std::vector<InputEvent>& out) override;
    void Push(InputEvent event) { queue_.push_back(event); }
    void PointerDown(glm::vec2 position, PointerId pointer = kMousePointer) { Push(pm::PointerDown{pointer, position}); }
    void PointerMove(glm::vec2 position, PointerId pointer = kMousePointer) { Push(pm::PointerMove{pointer, position}); }
    void PointerUp(glm::vec2 position, PointerId pointer = kMousePointer) { Push(pm::PointerUp{pointer, position}); }
    void KeyDown(Key key) { Push(pm::KeyDown{key}); }
    void KeyUp(Key key) { Push(pm::KeyUp{key}); }
    bool Empty() const { return queue_.empty(); }

private:
    std::deque<InputEvent> queue_;
};

// Input from SDL: mouse, fingers, keyboard and game controllers. The window owns SDL's event queue:
// connect Feed to its event listener, and the events it translates wait here until the next Poll.
// SDL's game controller subsystem is started here if it is not yet.
class SdlInput final : public InputEventSource {
public:
    explicit SdlInput(SDL_Window* window);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Poll(std::vector<InputEvent>& out) override;
    // Translates one SDL event; false when it is not an input event this source reports.
    bool Feed(const SDL_Event& event);
    // Rumbles the first connected gamepad (motor strengths 0..65535); false when none took it.
    bool Rumble(uint16_t low, uint16_t high, uint32_t durationMs);

private:
    glm::vec2 FromWindow(float x, float y) const;  // window points, y down -> drawable pixels, y up
    int PadIndex(int32_t joystickInstance) const;

    SDL_Window* window_;
    bool ownsControllerSubsystem_ = false;
    std::vector<InputEvent> pending_;
    std::map<std::pair<int64_t, int64_t>, PointerId> fingers_;  // (touch device, finger) -> pointer
    std::map<int32_t, void*> controllers_;                      // joystick instance -> SDL_GameController
    std::map<int32_t, int> padOfInstance_;
    int nextPad_ = 0;
};

// The input service behaviours read: what is held, and what went down or up this frame. The engine
// polls it once per frame, before any hook runs (FramePhase::BeginFrame).
class Input {
public:
    struct Pointer {
        PointerId id = kMousePointer;
        glm::vec2 position{0};
        glm::vec2 pressPosition{0};
        bool held = false;
        bool downThisFrame = false;
        bool upThisFrame = false;
    };

    // Sources are polled in the order added; none is owned.
    void AddSource(InputEventSource& source);
    void RemoveSource(InputEventSource& source);

    // Starts a frame: forgets last frame's downs and ups and applies the sources' new events.
    void BeginFrame();

    // This frame's events in arrival order (the UI replays pointer events from here, so a press and
    // release that came in the same frame are both seen).
    const std::vector<InputEvent>& FrameEvents() const { return frameEvents_; }

    // --- keyboard ---
    bool KeyHeld(Key key) const { return !keysBlocked_ && keys_[Index(key)].held; }
    bool KeyDownThisFrame(Key key) const { return !keysBlocked_ && keys_[Index(key)].down; }
    bool KeyUpThisFrame(Key key) const { return !keysBlocked_ && keys_[Index(key)].up; }
    // While something above the game takes the keys (a full-screen ad, the consent form), the game's
    // behaviours see none, the back key and the gamepads' buttons and sticks included.
    void SetKeysBlocked(bool blocked) { keysBlocked_ = blocked; }
    bool KeysBlocked() const { return keysBlocked_; }
    // The back key (Escape on desktops) went down this frame.
    bool BackPressed() const { return KeyDownThisFrame(Key::Escape); }

    // --- pointers ---
    // The pointers down now or lifted this frame, ordered by id.
    const std::map<PointerId, Pointer>& Pointers() const { return pointers_; }
    const Pointer* FindPointer(PointerId id) const;
    // Any pointer went down this frame / is held (mouse button or finger).
    bool AnyPointerDown() const;
    bool AnyPointerHeld() const;

    // --- gamepads (none of their buttons or sticks reads as pressed while the keys are blocked) ---
    bool GamepadConnectedAt(int pad) const;
    // The connected gamepads' numbers, in increasing order (a pad plugged in again gets a new one).
    std::vector<int> ConnectedGamepads() const;
    bool GamepadButtonHeld(int pad, GamepadButton button) const;
    bool GamepadButtonDownThisFrame(int pad, GamepadButton button) const;
    float GamepadAxisValue(int pad, GamepadAxis axis) const;

private:
    struct KeyState {
        bool held = false, down = false, up = false;
    };
    struct Pad {
        bool connected = false;
        std::array<KeyState, static_cast<size_t>(GamepadButton::Count)> buttons{};
        std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
    };
    static size_t Index(Key key) { return static_cast<size_t>(key); }
    void Apply(const InputEvent& event);
    const Pad* FindPad(int pad) const;

    std::vector<InputEventSource*> sources_;
    std::vector<InputEvent> frameEvents_;
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    std::map<PointerId, Pointer> pointers_;
    std::map<int, Pad> pads_;
    bool keysBlocked_ = false;
};

}  // namespace pm
