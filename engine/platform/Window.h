#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;
struct SDL_Window;

namespace pm {

// What the window tells the application: paused or resumed (focus, minimising), and quitting.
struct AppEvents {
    std::function<void(bool paused)> setPaused;
    std::function<void()> quit;
};

// The engine's hooks as window events: `engine.SetApplicationPaused` and `engine.Quit`. A template so
// that the platform library needs no link to the object library above it.
template <class EngineT>
AppEvents AppEventsFor(EngineT& engine) {
    return {[&engine](bool paused) { engine.SetApplicationPaused(paused); }, [&engine] { engine.Quit(); }};
}

// The window could not be opened (no display, no GL 3.3 context). The message names the cause and
// how to run without a display.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Powder & Mud";
    int width = 1280;  // landscape, like the phone it stands for
    int height = 720;
    // No display: SDL's offscreen driver on Mesa's software renderer. Rendering still happens.
    bool headless = false;
    bool resizable = true;
    bool vsync = true;
};

// The game's window and its OpenGL context (3.3 core on desktops, ES 3.0 on phones). Landscape,
// resizable, high-DPI aware, F11 toggles fullscreen. Losing focus or being minimised pauses the
// application; coming back resumes it; closing the window asks the engine to quit.
class Window {
public:
    explicit Window(const WindowOptions& options);  // throws WindowError
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: window events raise `app`'s hooks, all events reach the listeners
    // (input). Call once a loop turn, also while paused (no frames run then). False once a quit came.
    bool PumpEvents(const AppEvents& app);
    // Listeners see every SDL event in the order it came, after the window handled it.
    using EventListener = std::function<void(const SDL_Event&)>;
    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    void SwapBuffers();
    // How often the window's content was exposed (uncovered, restored): what it showed may be gone,
    // so a frame that was kept on screen must be drawn again.
    uint64_t Exposures() const { return exposures_; }
    // Size in pixels of the drawable surface (larger than the window size on high-DPI screens).
    glm::ivec2 DrawableSize() const;
    glm::ivec2 Size() const;
    bool Fullscreen() const;
    void SetFullscreen(bool on);
    bool Headless() const { return headless_; }
    SDL_Window* Handle() const { return window_; }

    // Why a window cannot be opened here, or an empty string: checked before touching SDL so that a
    // desktop without a display gets advice rather than SDL's terse error.
    static std::string MissingDisplayReason(bool headless);

private:
    void HandleWindowEvent(const SDL_Event& event, const AppEvents& app);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    bool paused_ = false;
    bool quit_ = false;
    uint64_t exposures_ = 0;
    struct Listener {
        int id;
        EventListener fn;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace pm
