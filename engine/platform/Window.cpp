/*
 * Opens the SDL window with its OpenGL context and turns SDL's event queue into calls on the
 * application's hooks and the registered listeners. The constructor works in a fixed order:
 * display check, hints, SDL video, GL attributes, window, context, GL functions; each step relies
 * on the ones before it. After that the owner calls PumpEvents repeatedly, which keeps the pause
 * and quit state and passes events on. The destructor takes things down in reverse.
 */
#include "engine/platform/Window.h"

#include <cstdlib>
#include <filesystem>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/platform/GlFunctions.h"
#include "engine/platform/Log.h"

namespace pm {
namespace {

constexpr const char* kHeadlessAdvice =
    "Run the game headless with --headless, or set SDL_VIDEODRIVER=offscreen.";

// A variable that is set but empty counts as unset.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// On hosts with /dev/dri, SDL's offscreen driver may take a hardware EGL device that cannot render
// here; Mesa's software device always can, so we point SDL at it by index.
void PickSoftwareEglDevice() {
    // Without /dev/dri the choice of device is left to SDL.
    if (!std::filesystem::exists("/dev/dri")) return;
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    auto queryString = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    // Both functions belong to EGL extensions and may be absent; SDL then picks the device by
    // itself.
    if (!queryDevices || !queryString) return;
    EGLDeviceEXT devices[16];
    EGLint count = 0;
    if (!queryDevices(16, devices, &count)) return;
    // The loop index doubles as the device number given to SDL, so the list must not be filtered
    // or reordered before this.
    for (EGLint i = 0; i < count; ++i) {
        const char* ext = queryString(devices[i], EGL_EXTENSIONS);
        if (ext && std::string_view(ext).find("EGL_MESA_device_software") != std::string_view::npos) {
            SDL_SetHint("SDL_HINT_EGL_DEVICE", std::to_string(i).c_str());
            return;
        }
    }
    Log::Info("No software EGL device found; the offscreen window uses SDL's first EGL device");
}

}  // namespace

std::string Window::MissingDisplayReason(bool headless) {
    if (headless) return {};
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return {};  // the user chose a driver; let SDL report on it
#if defined(__linux__) && !defined(__ANDROID__)
    // Either variable is enough: a session with only WAYLAND_DISPLAY set passes.
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
        return fmt::format("No display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set). {}",
                           kHeadlessAdvice);
#endif
    return {};
}

Window::Window(const WindowOptions& options) {
    const char* envDriver = std::getenv("SDL_VIDEODRIVER");
    // Setting SDL_VIDEODRIVER=offscreen has the same effect as the option, so the hidden window
    // and the device choice below apply to both.
    headless_ = options.headless || (envDriver && std::string_view(envDriver) == "offscreen");
    if (std::string reason = MissingDisplayReason(headless_); !reason.empty()) throw WindowError(reason);

    if (headless_) {
        // SDL reads the driver hint while its video starts, so it has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        PickSoftwareEglDevice();
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(fmt::format("Cannot start SDL's video ({}). {}", SDL_GetError(), kHeadlessAdvice));

#if defined(__ANDROID__)
    // SDL uses these attributes when it creates the window and the context; set any later, they
    // would not affect either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // A plain default framebuffer: multisampling and depth for the scene live in our own targets.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // A headless window still exists and owns a context; it is just never shown.
    if (headless_) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        // Copied before the cleanup, because later SDL calls may replace the error text. The
        // cleanup is done by hand here and below: a constructor that throws never gets its
        // destructor run.
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(fmt::format("Cannot open the game window ({}). {}", error, kHeadlessAdvice));
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(fmt::format("Cannot create an OpenGL 3.3 context for the game window ({}). {}", error,
                                      kHeadlessAdvice));
    }
    // Loading needs a current context, which SDL_GL_CreateContext has just provided. A non-empty
    // result names what could not be found.
    if (std::string missing = gl::Load(); !missing.empty()) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(fmt::format("The OpenGL driver lacks {}, which the game needs. {}", missing, kHeadlessAdvice));
    }
    // Waiting for a screen refresh makes no sense without a screen, so headless runs swap at once
    // whatever the vsync option says.
    SDL_GL_SetSwapInterval(options.vsync && !headless_ ? 1 : 0);
    Log::Info(fmt::format("Window {}x{} on {} ({})", options.width, options.height, SDL_GetCurrentVideoDriver(),
                          reinterpret_cast<const char*>(gl::GetString(GL_RENDERER))));
}

Window::~Window() {
    // Comes first, while the context the functions were loaded for still exists.
    gl::Unload();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::PumpEvents(const AppEvents& app) {
    SDL_Event event;
    // A quit does not end the loop: events queued behind it are still handled and passed on. quit_
    // is never reset, so each later call returns false as well.
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            if (app.quit) app.quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event, app);
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would flip the mode back and forth.
            if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) SetFullscreen(!Fullscreen());
            break;
        default:
            break;
        }
        // By index: a listener may add or remove listeners.
        for (size_t i = 0; i < listeners_.size(); ++i) {
            // Called through a copy: if the listener adds or removes one, the vector may move or
            // destroy its own function object while that is still running.
            auto fn = listeners_[i].fn;
            fn(event);
        }
    }
    return !quit_;
}

void Window::HandleWindowEvent(const SDL_Event& event, const AppEvents& app) {
    // Events of other SDL windows must not pause or close this one.
    if (event.window.windowID != SDL_GetWindowID(window_)) return;
    auto setPaused = [&](bool paused) {
        // Minimising can bring both a focus loss and a minimise event; the hook hears only of real
        // changes, so it is called once.
        if (paused_ == paused) return;
        paused_ = paused;
        if (app.setPaused) app.setPaused(paused);
    };
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        setPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        setPaused(false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Just a counter: a caller compares it with the value it saw last, so several exposures
        // between two frames cost one redraw.
        ++exposures_;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        quit_ = true;
        if (app.quit) app.quit();
        break;
    default:
        break;
    }
}

int Window::AddEventListener(EventListener listener) {
    listeners_.push_back({nextListenerId_, std::move(listener)});
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    // Removing an unknown id does nothing.
    return nextListenerId_++;
}

void Window::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// The desktop flag includes SDL's plain fullscreen bit, so testing for any shared bit recognises
// both kinds of fullscreen.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool on) {
    // A failed switch is only logged; the window stays usable and Fullscreen() keeps reporting
    // SDL's actual state.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Error(fmt::format("Cannot switch the window {} fullscreen: {}", on ? "to" : "out of", SDL_GetError()));
}

}  // namespace pm
