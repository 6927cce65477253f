#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OpenMixer.h"
#include "engine/net/WebRequests.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRenderOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SoundBank.h"

namespace pm {
class Application;
class Engine;
class Settings;
}  // namespace pm

namespace pm::game {

// How the game meets the screen.
enum class Screen {
    Window,     // a window on the display, drawn every frame (play)
    Headless,   // no window: frames draw nothing, and the first picture asked for (a screenshot, a camera
                // drawn on demand such as the race photo) opens an offscreen GL context on the software
                // renderer (never, with render.headless = none)
    Offscreen,  // no window: an offscreen GL context on the software renderer from the start, every frame
                // drawn (benchmarks, pixel tests)
    None,       // no GL at all: the null renderer
};

struct BackendChoice {
    Screen screen = Screen::None;
    MixerChoice sound = MixerChoice::Silent;
};

// Every backend the engine's services stand on, made in dependency order and provided to the
// engine. Shut the engine down before this goes: components unregister from these services.
class Backends {
public:
    // Throws WindowError (no display, no GL context) with a message naming the cause.
    Backends(Engine& engine, Application& application, const Settings& settings, BackendChoice choice);
    ~Backends();
    Backends(const Backends&) = delete;
    Backends& operator=(const Backends&) = delete;

    Window* GetWindow() const { return window_.get(); }
    RenderSystem& Render() const { return *render_; }
    ui::UiSystem& Ui() const { return *ui_; }
    Input& GetInput() const { return *input_; }
    WebRequests& Web() const { return *web_; }
    AudioListener& Listener() const { return *listener_; }
    SoundBank& Sounds() const { return *sounds_; }

    // Handles window events (play only). False once the window asked to quit.
    bool PumpEvents();
    // The OS pauses or resumes the app: no frames run, and the audio device goes quiet meanwhile.
    void SetApplicationPaused(bool paused);
    // A gamepad rumble for the haptics: false when no gamepad took it (headless runs have none).
    bool Rumble(uint16_t low, uint16_t high, uint32_t durationMs);
    // The screen as it is now, top row first; null (after an error line) when nothing can be drawn.
    std::shared_ptr<Texture> CaptureScreen();

private:
    void OpenWindow(bool headless);

    Screen screen_;
    glm::ivec2 offscreenSize_{1280, 720};
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SdlInput> sdlInput_;
    std::unique_ptr<ui::UiSystem> ui_;
    std::unique_ptr<ui::UiRenderOverlay> uiOverlay_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<AudioListener> listener_;
    std::unique_ptr<SoundBank> sounds_;
    std::unique_ptr<WebRequests> web_;
    Engine& engine_;
    int sdlInputListener_ = 0;
    uint64_t webSystem_ = 0;
    uint64_t screenSystem_ = 0;
};

}  // namespace pm::game
