/*
 * Opens as much of the screen stack as the chosen Screen needs, then builds the renderer, input,
 * UI, audio and web requests on it, later parts taking references to earlier ones. Two BeginFrame
 * systems registered here carry the screen size to the UI and poll the web requests. Their
 * callbacks capture this object, so the destructor removes them before the members go.
 */
#include "game/world/Backends.h"

#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

namespace pm::game {
Backends::Backends(Engine& engine, Application& application, const Settings& settings, BackendChoice choice)
    : screen_(choice.screen), engine_(engine) {
    // Only Headless can be turned down to None here; Window and Offscreen ignore this setting. As
    // None, the run installs no device source below, so a later picture request cannot open a GL
    // context.
    if (screen_ == Screen::Headless && settings.GetString("render.headless") == "none") screen_ = Screen::None;
    // Set before any OpenWindow call, which uses this size for a real window too.
    offscreenSize_ = {static_cast<int>(settings.GetInt("window.width")), static_cast<int>(settings.GetInt("window.height"))};
    if (screen_ == Screen::Window || screen_ == Screen::Offscreen) OpenWindow(screen_ == Screen::Offscreen);
    // Offscreen runs draw into the render system's own frame; only a real window is shown.
    render_ = std::make_unique<RenderSystem>(engine, device_.get(), screen_ == Screen::Window ? window_.get() : nullptr);
    render_->SetDrawOnDemand(screen_ == Screen::Headless || screen_ == Screen::None);
    // Runs later, on demand, and fills window_ as well as device_, so PumpEvents stops taking its
    // no-window path from then on.
    if (screen_ == Screen::Headless)
        render_->SetDeviceSource([this] {
            OpenWindow(true);
            return device_.get();
        });
    // The drawable size is in pixels and can exceed the requested window size on a high-density
    // display.
    render_->SetScreenSize(screen_ == Screen::Window ? window_->DrawableSize() : offscreenSize_);
    render_->SetQuality(RenderQualityFor(application.QualityLevel()));

    input_ = std::make_unique<Input>();
    if (screen_ == Screen::Window) {
        sdlInput_ = std::make_unique<SdlInput>(window_->Handle());
        input_->AddSource(*sdlInput_);
        sdlInputListener_ = window_->AddEventListener([this](const SDL_Event& event) { sdlInput_->Feed(event); });
    }
    ui_ = std::make_unique<ui::UiSystem>(engine, *input_);
    ui_->SetScreenSize(render_->ScreenSize());
    uiOverlay_ = std::make_unique<ui::UiRenderOverlay>(*ui_, *render_);
    // The UI follows the window's size (a resize, a turn to fullscreen) from the next frame on.
    screenSystem_ = engine.AddSystem(FramePhase::BeginFrame, [this] {
        if (screen_ == Screen::Window) render_->SetScreenSize(window_->DrawableSize());
        ui_->SetScreenSize(render_->ScreenSize());
    });

    mixer_ = OpenMixer(choice.sound);
    listener_ = std::make_unique<AudioListener>(engine, *mixer_);
    sounds_ = std::make_unique<SoundBank>(mixer_->Format());
    engine.Provide<SoundBank>(sounds_.get());

    web_ = std::make_unique<WebRequests>(
        [&application] { return application.InternetReachability(); });
    engine.Provide<WebRequests>(web_.get());
    webSystem_ = engine.AddSystem(FramePhase::BeginFrame, [this] { web_->Poll(); });
}

void Backends::OpenWindow(bool headless) {
    WindowOptions options;
    options.headless = headless;
    options.width = offscreenSize_.x;
    options.height = offscreenSize_.y;
    // Nothing is shown offscreen, so waiting for the display's refresh would only slow the frames.
    options.vsync = !headless;
    window_ = std::make_unique<Window>(options);
    device_ = std::make_unique<RenderDevice>();
}

std::shared_ptr<Texture> Backends::CaptureScreen() { return render_->CaptureScreen(); }

bool Backends::Rumble(uint16_t low, uint16_t high, uint32_t durationMs) {
    // sdlInput_ exists only for Screen::Window; elsewhere the null check answers false.
    return sdlInput_ && sdlInput_->Rumble(low, high, durationMs);
}

Backends::~Backends() {
    engine_.RemoveSystem(webSystem_);
    engine_.RemoveSystem(screenSystem_);
    engine_.Provide<WebRequests>(nullptr);
    engine_.Provide<SoundBank>(nullptr);
    // The listener's lambda uses sdlInput_, which is destroyed before window_, so it is taken off
    // first. An id of 0 means none was added.
    if (window_ && sdlInputListener_) window_->RemoveEventListener(sdlInputListener_);
}

bool Backends::PumpEvents() {
    // Without a window nothing can ask to quit, so the caller's loop is told to go on.
    if (!window_) return true;
    // Pausing goes through this class rather than straight to the engine, so that the audio
    // listener is suspended along with it.
    const AppEvents events{[this](bool paused) { SetApplicationPaused(paused); }, [this] { engine_.Quit(); }};
    return window_->PumpEvents(events);
}

void Backends::SetApplicationPaused(bool paused) {
    engine_.SetApplicationPaused(paused);
    listener_->SetSuspended(paused);
}

}  // namespace pm::game
