#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DebugLines.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenQuads.h"

namespace pm {

class Camera;
class DirectionalLight;
class Engine;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class Window;
struct QualityPreset;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene's look: ambient light, fog and the sky (switchable at run time).
struct RenderSettings {
    glm::vec3 ambientLight{0.35f, 0.38f, 0.45f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    std::shared_ptr<Material> skybox;  // a sky material; cameras clearing to the sky show it
};

// What a quality level asks of rendering.
struct RenderQuality {
    float resolutionScale = 1.0f;  // of the window's pixels, for the 3D scene
    int shadowMapSize = 1024;      // 0: no shadows
    float shadowDistance = 40.0f;
    int msaaSamples = 1;           // anti-aliasing of the offscreen scene target
    int particleBudget = 2000;     // live particles over all systems
};
// The six levels (0 "Very Low" .. 5 "Ultra"). Throws RenderError for another level.
RenderQuality RenderQualityFor(int level);
RenderQuality RenderQualityFrom(const QualityPreset& preset, int particleBudget);

// Draws every frame in the Render phase: each enabled camera by depth (shadows, sky, opaque,
// transparent and particles), then the overlays (the UI) in order, then shows the frame.
// Provided as a service (engine.Service<RenderSystem>()). Without a device it is the null renderer:
// components register and particles simulate, overlays are called, nothing is drawn.
// In a window, a frame that would show exactly what the window shows already (no camera, the same
// overlay quads with the same texture contents, the same size, nothing exposed since) is neither
// drawn nor swapped: a still menu costs no drawing. A frame of overlays alone is composed in a kept
// picture of the screen, and only the area around the quads that changed is drawn again: a pulsing
// button redraws itself, not the menu.
class RenderSystem {
public:
    // `window` may be null (draws into an offscreen frame only); `device` null for the null renderer.
    RenderSystem(Engine& engine, RenderDevice* device, Window* window = nullptr);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    RenderSettings& Settings() { return settings_; }
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& Quality() const { return quality_; }
    RenderDevice* Device() const { return device_; }
    // Starts drawing with a device made later; null stops.
    void AttachDevice(RenderDevice* device);
    // A headless run's device, made only once pixels are wanted: at the first screen capture or the
    // first camera drawn on demand (Camera::Render), whichever comes first. Until then this is the
    // null renderer, so runs that never look draw nothing. The source throws when it cannot make one.
    void SetDeviceSource(std::function<RenderDevice*()> source) { deviceSource_ = std::move(source); }

    // Pixels of the screen: the window's drawable size, or what was set for a windowless run.
    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::ivec2 size);

    using Overlay = std::function<void(ScreenQuads& quads, glm::ivec2 screenSize)>;
    // Lines every camera draws over the 3D scene (DebugLines.h).
    DebugLineList& DebugLines() { return debugLines_; }

    // Overlays draw after the 3D scene, lowest order first.
    int AddOverlay(int order, Overlay overlay);
    void RemoveOverlay(int id);

    // One frame: the Render phase step.
    void RenderFrame();
    // Drawing on demand (headless runs): frames draw nothing, and a capture draws the screen as it is
    // at that moment. Saves a software renderer's full frame when nobody looks at it.
    void SetDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
    bool DrawsEveryFrame() const { return !drawOnDemand_; }
    // Calls made before each draw on demand (a capture, a camera drawn by hand), in the order they
    // were added: what is kept up to date only for drawing catches up there.
    int AddBeforeDrawOnDemand(std::function<void()> call);
    void RemoveBeforeDrawOnDemand(int id);
    // Draws one camera now (Camera::Render), making the device from its source if there is none yet.
    void RenderCamera(Camera& camera);
    // The last frame shown, top row first. Null (after an error line) with the null renderer.
    std::shared_ptr<Texture> CaptureScreen();

    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        int cameras = 0;
        bool drawn = false;  // false: nothing was drawn (the null renderer, or a still frame kept on screen)
        PixelArea redrawn{0, 0, 0, 0};  // of a frame of overlays alone in a window: the area drawn again
    };
    const FrameStats& LastFrame() const { return last_; }

    // Registration by the components (OnEnabled / OnDisabled).
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(DirectionalLight* l);
    void Remove(DirectionalLight* l);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(SpriteRenderer* s);
    void Remove(SpriteRenderer* s);
    int ParticleBudgetLeft(const ParticleSystem* asking) const;

private:
    // `mayKeepScreen`: a frame that matches what the window shows is skipped.
    void Draw(bool mayKeepScreen);
    // Attaches the source's device if there is none yet (an error line when it fails): true with a device.
    bool EnsureDevice();
    void DrawCamera(Camera& camera, RenderTexture* target);
    void DrawShadows(const Camera& camera, DirectionalLight& light, glm::mat4& lightViewProj);
    // The targets a frame needs: the scaled or multisampled scene target only while a camera draws to
    // the screen, and the composed frame only without a window (a window composes in its own).
    void EnsureFrameTargets(bool screenCameras);
    // Where the screen's cameras draw, and where the frame is composed (null: the window).
    RenderTexture* SceneTarget() const;
    RenderTexture* ComposeTarget() const { return frameTarget_.get(); }
    // What a frame of overlays alone must draw again of what the window shows: nothing (an empty
    // area), the area around the quads that changed, or the whole screen.
    PixelArea ChangedArea(const std::vector<ScreenQuads::Quad>& quads) const;
    // Draws `area` of the kept picture again and shows the picture.
    void DrawStill(PixelArea area);
    void RememberOnScreen(bool still);
    DirectionalLight* Sun() const;
    void DrawDebugLines(const Camera& camera, const glm::mat4& viewProj, glm::vec3 eye, float viewportHeight);

    Engine& engine_;
    RenderDevice* device_;
    std::function<RenderDevice*()> deviceSource_;
    Window* window_;
    uint64_t systemId_ = 0;
    RenderSettings settings_;
    bool drawOnDemand_ = false;
    RenderQuality quality_;
    glm::ivec2 screenSize_{1280, 720};
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<std::pair<int, std::function<void()>>> beforeDrawOnDemand_;
    int nextBeforeDrawId_ = 1;
    void CatchUpBeforeDrawOnDemand();
    struct OverlayEntry {
        int id, order;
        Overlay fn;
    };
    std::vector<OverlayEntry> overlays_;
    int nextOverlayId_ = 1;
    ScreenQuads overlayQuads_;
    std::unique_ptr<RenderTexture> sceneTarget_;  // scaled and multisampled 3D scene
    std::unique_ptr<RenderTexture> frameTarget_;  // the composed frame at the screen's size, windowless only
    std::unique_ptr<RenderTexture> stillTarget_;  // in a window: the kept picture of a frame of overlays alone
    std::shared_ptr<Material> particleMaterial_;
    FrameStats last_;
    // What the window shows, to know a frame that would show it again. Texture contents are told
    // apart by their version and sampling.
    struct QuadTexture {
        uint64_t version = 0;
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Repeat;
        bool operator==(const QuadTexture&) const = default;
    };
    struct OnScreen {
        bool still = false;  // a frame of overlays alone, which a later one may match
        glm::ivec2 size{0, 0};
        uint64_t exposures = 0;
        std::vector<ScreenQuads::Quad> quads;
        std::vector<QuadTexture> textures;
    };
    OnScreen onScreen_;
    DebugLineList debugLines_;
};

}  // namespace pm
