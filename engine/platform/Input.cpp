/*
 * Turns SDL events and injected ones into a per-frame state of pointers, keys and gamepads.
 * SdlInput::Feed translates one SDL event at a time and holds the result in pending_, while
 * InjectedInput holds its own queue; neither touches the game's state. Once a frame,
 * Input::BeginFrame clears the last frame's down and up marks, polls its sources and hands each
 * event to Apply, which updates the maps that the query methods read. SDL events must therefore be
 * fed before BeginFrame to count in that frame; later ones wait for the next.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "engine/platform/Log.h"

namespace pm {

namespace {

// A word's position is the numeric value of its Key, because KeyName and KeyFromName cast between
// the two. A new key must go in at the same place in the enum and here. Too many words fail to
// compile, but too few leave empty names at the end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames{
    "unknown", "escape", "enter", "space", "backspace", "tab", "left", "right", "up", "down",
    "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};

Key KeyFromSdl(SDL_Keycode code) {
    // The three ranges rely on both SDL's codes and the Key values running without gaps: SDLK_c
    // lies 2 after SDLK_a, so it becomes Key::A + 2.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
        // The back button of an Android phone acts as Escape.
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Buttons without a counterpart, such as the guide button, give nullopt, and Feed then drops the
// event.
std::optional<GamepadButton> ButtonFromSdl(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
        default: return std::nullopt;
    }
}

std::optional<GamepadAxis> AxisFromSdl(uint8_t axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

}  // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    // A value outside the table gets the name "unknown" instead of reading past the end.
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

// Ignores case and accepts two aliases, so "Return" gives Key::Enter and "Back" gives Key::Escape.
std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char outside ASCII may have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "return") lower = "enter";
    if (lower == "back") lower = "escape";
    // Starts at 1 so that the word "unknown" is refused like any other unrecognised name.
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == lower) return static_cast<Key>(i);
    return std::nullopt;
}

// ---------------------------------------------------------------- injected

void InjectedInput::Poll(std::vector<InputEvent>& out) {
    // Appends, since several sources share one list, and then empties the queue so that each event
    // is delivered once.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

// ---------------------------------------------------------------- SDL

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    // The subsystem may already be running, so ownsControllerSubsystem_ records whether this
    // object started it and must stop it. A failure is only logged: touch, mouse and keyboard work
    // without it.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsControllerSubsystem_ = true;
        else
            Log::Error(std::string("Gamepads are not available: ") + SDL_GetError() + ". The game runs on touch and keyboard.");
    }
}

SdlInput::~SdlInput() {
    // The controllers must be closed while their subsystem still runs, hence before the quit
    // below.
    for (auto& [instance, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Poll(std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Converts window units with y down into drawable pixels with y up from the bottom edge. In an
// 800x600 window with a 1600x1200 drawable both scales are 2, so (100, 50) becomes (200, 1200 -
// 100) = (200, 1100). Without a window all sizes are 1, and the result is (x, 1 - y).
glm::vec2 SdlInput::FromWindow(float x, float y) const {
    int w = 1, h = 1, dw = 1, dh = 1;
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        // Without a usable drawable size, window units count as pixels and the scale is 1.
        if (dw <= 0 || dh <= 0) dw = w, dh = h;
    }
    float sx = w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
    float sy = h > 0 ? static_cast<float>(dh) / static_cast<float>(h) : 1.0f;
    return {x * sx, static_cast<float>(dh) - y * sy};
}

// Gives -1 for a controller that isn't open; Feed uses that to drop its button and axis events.
int SdlInput::PadIndex(int32_t instance) const {
    auto it = padOfInstance_.find(instance);
    return it == padOfInstance_.end() ? -1 : it->second;
}

// Returns true exactly when the event was translated and queued, false when it was ignored. The
// game sees nothing of it until Poll hands the queue over.
bool SdlInput::Feed(const SDL_Event& e) {
    std::vector<InputEvent>& out = pending_;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as fingers; SDL's mouse copies of them would be a second pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                out.push_back(PointerDown{kMousePointer, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            else
                out.push_back(PointerUp{kMousePointer, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.push_back(PointerMove{kMousePointer, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Skips touches that SDL makes up from the mouse; the mouse cases above already report
            // them.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            int w = 1, h = 1;
            if (window_) SDL_GetWindowSize(window_, &w, &h);
            // SDL gives finger positions as fractions of the window, so they are first scaled to
            // window units: 0.5 across an 800-wide window is 400.
            glm::vec2 at = FromWindow(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            // Finger ids may coincide on two touch devices, so the device is part of the key.
            auto key = std::make_pair(static_cast<int64_t>(e.tfinger.touchId), static_cast<int64_t>(e.tfinger.fingerId));
            if (e.type == SDL_FINGERDOWN) {
                PointerId id = 1;
                // Reuse the lowest free number so ids stay small on a phone with many touches.
                for (PointerId candidate = 1;; ++candidate) {
                    // With fingers 1 and 2 down, a third gets 3; if finger 1 lifts first, the next
                    // one gets 1 again.
                    bool taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == candidate; });
                    if (!taken) { id = candidate; break; }
                }
                fingers_[key] = id;
                out.push_back(PointerDown{id, at});
                return true;
            }
            auto it = fingers_.find(key);
            if (it == fingers_.end()) return false;  // a finger that went down before we started
            if (e.type == SDL_FINGERMOTION) {
                out.push_back(PointerMove{it->second, at});
            } else {
                out.push_back(PointerUp{it->second, at});
                // Frees the number for the next finger. It must follow the push, which still reads
                // the id through the iterator.
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat of a held key isn't a new press.
            if (e.key.repeat) return false;
            Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::Unknown) return false;
            if (e.type == SDL_KEYDOWN)
                out.push_back(KeyDown{key});
            else
                out.push_back(KeyUp{key});
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // Here "which" is a device index, as opening needs; in the removal, button and axis
            // events it is an instance id. The maps are keyed by the instance id, so it is fetched
            // from the opened controller.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            if (!controller) {
                Log::Error(std::string("A gamepad could not be opened: ") + SDL_GetError());
                return false;
            }
            int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL can announce a controller that is already open. Opening it again only added a
            // reference, which the close gives back; the first one stays valid.
            if (controllers_.count(instance)) {
                SDL_GameControllerClose(controller);
                return false;
            }
            controllers_[instance] = controller;
            // The counter isn't wound back when a pad leaves, so a pad plugged in again gets a new
            // number.
            padOfInstance_[instance] = nextPad_++;
            out.push_back(GamepadConnected{padOfInstance_[instance], true});
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it == controllers_.end()) return false;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
            // PadIndex still needs the entry in padOfInstance_, so that is erased only after the
            // event is built.
            out.push_back(GamepadConnected{PadIndex(e.cdevice.which), false});
            padOfInstance_.erase(e.cdevice.which);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int pad = PadIndex(e.cbutton.which);
            auto button = ButtonFromSdl(e.cbutton.button);
            if (pad < 0 || !button) return false;
            out.push_back(GamepadButtonChange{pad, *button, e.type == SDL_CONTROLLERBUTTONDOWN});
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int pad = PadIndex(e.caxis.which);
            auto axis = AxisFromSdl(e.caxis.axis);
            if (pad < 0 || !axis) return false;
            // The raw value runs from -32768 to 32767, and -32768 / 32767 lies slightly below -1,
            // hence the limit. A fully pulled trigger gives 1.
            float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            // SDL's sticks point y down; ours point up like the screen.
            if (*axis == GamepadAxis::LeftY || *axis == GamepadAxis::RightY) v = -v;
            out.push_back(GamepadAxisChange{pad, *axis, v});
            return true;
        }
        default: return false;
    }
}

// ---------------------------------------------------------------- the service

void Input::AddSource(InputEventSource& source) {
    // Only the address is kept, and a source is listed once however often it is added. The caller
    // keeps ownership and must remove the source before destroying it.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Input::RemoveSource(InputEventSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

// Call once per frame, before the queries. The old marks must be cleared before the new events are
// applied, or this frame's presses would be lost.
void Input::BeginFrame() {
    for (auto& k : keys_) k.down = k.up = false;
    for (auto& [id, pad] : pads_)
        for (auto& b : pad.buttons) b.down = b.up = false;
    // A pointer released in the last frame was kept until now so that its upThisFrame and final
    // position could be read.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (!it->second.held) {
            it = pointers_.erase(it);
            continue;
        }
        it->second.downThisFrame = it->second.upThisFrame = false;
        ++it;
    }
    frameEvents_.clear();
    // Sources are polled in the order they were added, so an earlier source's events are applied
    // first.
    for (InputEventSource* source : sources_) source->Poll(frameEvents_);
    for (const InputEvent& event : frameEvents_) Apply(event);
}

void Input::Apply(const InputEvent& event) {
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, PointerDown>) {
                Pointer& p = pointers_[e.pointer];
                p.id = e.pointer;
                // pressPosition stays where the press began while moves change only position, so
                // the two give the length of a drag.
                p.position = p.pressPosition = e.position;
                p.held = true;
                p.downThisFrame = true;
            } else if constexpr (std::is_same_v<E, PointerMove>) {
                // A move may create the entry, for a mouse that hovers without a press. It leaves
                // held alone, so a drag stays a drag.
                Pointer& p = pointers_[e.pointer];
                p.id = e.pointer;
                p.position = e.position;
            } else if constexpr (std::is_same_v<E, PointerUp>) {
                auto it = pointers_.find(e.pointer);
                if (it == pointers_.end() || !it->second.held) return;  // an up with no down is noise
                it->second.position = e.position;
                // The entry itself stays until the next BeginFrame.
                it->second.held = false;
                it->second.upThisFrame = true;
            } else if constexpr (std::is_same_v<E, KeyDown>) {
                KeyState& k = keys_[Index(e.key)];
                // Only the change from released to held marks a press. A tap that starts and ends
                // within one frame leaves down and up both set and held false, so the query for a
                // press still catches it.
                if (!k.held) k.down = true;
                k.held = true;
            } else if constexpr (std::is_same_v<E, KeyUp>) {
                KeyState& k = keys_[Index(e.key)];
                if (k.held) k.up = true;
                k.held = false;
            } else if constexpr (std::is_same_v<E, GamepadConnected>) {
                if (e.connected)
                    pads_[e.pad] = Pad{true, {}, {}};
                else
                    pads_.erase(e.pad);
            } else if constexpr (std::is_same_v<E, GamepadButtonChange>) {
                auto it = pads_.find(e.pad);
                // Changes for a pad that never connected are dropped; they don't create one.
                if (it == pads_.end()) return;
                KeyState& b = it->second.buttons[static_cast<size_t>(e.button)];
                if (e.down && !b.held) b.down = true;
                if (!e.down && b.held) b.up = true;
                b.held = e.down;
            } else if constexpr (std::is_same_v<E, GamepadAxisChange>) {
                auto it = pads_.find(e.pad);
                if (it == pads_.end()) return;
                // Feed's values are already in range, but other sources may send any number.
                it->second.axes[static_cast<size_t>(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
            }
        },
        event);
}

// Null when the pointer isn't known. Don't keep the result across BeginFrame, which erases
// released pointers.
const Input::Pointer* Input::FindPointer(PointerId id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool Input::AnyPointerDown() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.second.downThisFrame; });
}

bool Input::AnyPointerHeld() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.second.held; });
}

// Null means not connected. The result must not outlive the frame, since a disconnect erases the
// pad.
const Input::Pad* Input::FindPad(int pad) const {
    auto it = pads_.find(pad);
    return it == pads_.end() ? nullptr : &it->second;
}

bool Input::GamepadConnectedAt(int pad) const { return FindPad(pad) != nullptr; }

std::vector<int> Input::ConnectedGamepads() const {
    std::vector<int> pads;
    for (const auto& [pad, state] : pads_) pads.push_back(pad);
    return pads;
}

// Blocking only hides the state from the queries; Apply keeps tracking it, so a button still held
// when the block ends reads as held.
bool Input::GamepadButtonHeld(int pad, GamepadButton button) const {
    const Pad* p = FindPad(pad);
    return !keysBlocked_ && p && p->buttons[static_cast<size_t>(button)].held;
}

bool Input::GamepadButtonDownThisFrame(int pad, GamepadButton button) const {
    const Pad* p = FindPad(pad);
    return !keysBlocked_ && p && p->buttons[static_cast<size_t>(button)].down;
}

// A missing pad or a block reads as 0, like a stick at rest.
float Input::GamepadAxisValue(int pad, GamepadAxis axis) const {
    const Pad* p = FindPad(pad);
    return p && !keysBlocked_ ? p->axes[static_cast<size_t>(axis)] : 0.0f;
}

// Stops at the first controller that accepts the request, so at most one of them rumbles; false
// means that none did.
bool SdlInput::Rumble(uint16_t low, uint16_t high, uint32_t durationMs) {
    for (auto& [instance, controller] : controllers_)
        if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller), low, high, durationMs) == 0)
            return true;
    return false;
}

}  // namespace pm
