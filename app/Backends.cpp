/*
 * Builds the window, renderer, input, UI, sound and web requests around one engine and takes them
 * down again. Construction follows the dependencies: the renderer takes the device, the UI takes
 * the input and the renderer's size, and the sound bank takes the mixer's format. Two BeginFrame
 * systems then keep the sizes current and poll the web requests, while PumpEvents turns window
 * events into pause and quit calls. A headless run starts without a window, and a capture may open
 * one later.
 */
#include "app/Backends.h"

#include "engine/audio/OpenMixer.h"
#include "engine/object/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace pm::app {
Backends::Backends(Engine& engine, Application& application, const Settings& settings, BackendChoice choice)
    : choice_(choice), engine_(engine) {
    offscreenSize_ = {static_cast<int>(settings.GetInt("window.width")), static_cast<int>(settings.GetInt("window.height"))};
    // A headless start leaves window_ and device_ null, so the renderer below is built without a
    // device until CaptureScreen attaches one.
    if (!choice.headless) OpenWindow(false);
    // Offscreen runs draw into the render system's own frame, when asked; only a real window is shown.
    render_ = std::make_unique<RenderSystem>(engine, device_.get(), choice.headless ? nullptr : window_.get());
    render_->SetDrawOnDemand(choice.headless);
    render_->SetScreenSize(window_ ? window_->DrawableSize() : offscreenSize_);
    render_->SetQuality(RenderQualityFor(application.QualityLevel()));

    input_ = std::make_unique<Input>();
    if (window_ && !choice.headless) {
        sdlInput_ = std::make_unique<SdlInput>(window_->Handle());
        input_->AddSource(*sdlInput_);
        sdlInputListener_ = window_->AddEventListener([this](const SDL_Event& event) { sdlInput_->Feed(event); });
    }
    ui_ = std::make_unique<ui::UiSystem>(engine, *input_);
    ui_->SetScreenSize(render_->ScreenSize());
    uiOverlay_ = std::make_unique<ui::UiRenderOverlay>(*ui_, *render_);
    // The UI follows the window's size (a resize, a turn to fullscreen) from the next frame on.
    screenSystem_ = engine.AddSystem(FramePhase::BeginFrame, [this] {
        // The renderer's size is set first because the UI copies it on the next line.
        if (window_) render_->SetScreenSize(window_->DrawableSize());
        ui_->SetScreenSize(render_->ScreenSize());
    });

    mixer_ = OpenMixer(choice.headless ? MixerChoice::HeadlessDevice : MixerChoice::Device);
    listener_ = std::make_unique<AudioListener>(engine, *mixer_);
    sounds_ = std::make_unique<game::SoundBank>(mixer_->Format());
    engine.Provide<game::SoundBank>(sounds_.get());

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
    options.vsync = !headless;
    window_ = std::make_unique<Window>(options);
    device_ = std::make_unique<RenderDevice>();
}

std::shared_ptr<Texture> Backends::CaptureScreen() {
    // A device that is already there skips this block, so later captures reuse it. If opening the
    // window throws, device_ is still null and the next capture tries again.
    if (!device_ && choice_.headless && choice_.render) {
        try {
            OpenWindow(true);
            render_->AttachDevice(device_.get());
        } catch (const std::exception& e) {
            Log::Error(e.what());
            return nullptr;
        }
    }
    return render_->CaptureScreen();
}

bool Backends::Rumble(uint16_t low, uint16_t high, uint32_t durationMs) {
    return sdlInput_ && sdlInput_->Rumble(low, high, durationMs);
}

Backends::~Backends() {
    // The callbacks of both systems capture this, so they go before the members they use are
    // destroyed; the engine's pointers to the web requests and the sound bank are cleared for the
    // same reason.
    engine_.RemoveSystem(webSystem_);
    engine_.RemoveSystem(screenSystem_);
    engine_.Provide<WebRequests>(nullptr);
    engine_.Provide<game::SoundBank>(nullptr);
    if (window_ && sdlInputListener_) window_->RemoveEventListener(sdlInputListener_);
}

bool Backends::PumpEvents() {
    // With no window there are no events, and true tells the frame loop to go on.
    if (!window_) return true;
    const AppEvents events{[this](bool paused) { SetApplicationPaused(paused); }, [this] { engine_.Quit(); }};
    return window_->PumpEvents(events);
}

void Backends::SetApplicationPaused(bool paused) {
    engine_.SetApplicationPaused(paused);
    listener_->SetSuspended(paused);
}

}  // namespace pm::app
