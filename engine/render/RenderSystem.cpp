/*
 * Draws each frame from the cameras, renderers, lights, sprites and particles registered with it,
 * then puts the UI overlays on top. RenderFrame goes through Draw, which collects the overlay
 * quads first and then either redraws only the changed part of a kept still picture, when a window
 * has no active camera, or draws every active camera and composes the result. DrawCamera renders
 * one view: shadow map, clear and sky, opaque surfaces front to back within a material, then
 * everything blended back to front. Targets are rebuilt lazily when size or quality changes, and
 * the onScreen_ record must match what was last swapped for the partial redraw to be right.
 * Without a device the overlays still run but nothing is drawn.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/GlFunctions.h"
#include "engine/platform/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Procedural.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace pm {

// Particle budgets of the six levels: the only render setting the shared presets leave to us.
constexpr std::array<int, 6> kParticleBudgets{150, 300, 600, 1200, 2500, 5000};

// Clamps what would make unusable targets: a renderScale of 0.1 becomes 0.25, and 0 MSAA samples
// become 1. Shadow values pass unchanged, because DrawCamera reads a size or distance of 0 as
// shadows off.
RenderQuality RenderQualityFrom(const QualityPreset& p, int particleBudget) {
    RenderQuality q;
    q.resolutionScale = std::clamp(p.renderScale, 0.25f, 1.0f);
    q.shadowMapSize = p.shadowMapSize;
    q.shadowDistance = p.shadowDistance;
    q.msaaSamples = std::max(1, p.msaaSamples);
    q.particleBudget = particleBudget;
    return q;
}

// The level indexes two tables but is checked against the presets alone, so kParticleBudgets must
// keep one entry per preset.
RenderQuality RenderQualityFor(int level) {
    if (level < 0 || level >= static_cast<int>(kQualityPresets.size()))
        throw RenderError(fmt::format("Quality level {} does not exist; levels are 0 (Very Low) to 5 (Ultra)", level));
    return RenderQualityFrom(kQualityPresets[static_cast<size_t>(level)], kParticleBudgets[static_cast<size_t>(level)]);
}

namespace {

// ApplyMaterial hands out texture units from 0 upwards after the shadow map is bound, so a
// material must stay below this unit or it would replace the shadow map.
constexpr int kShadowUnit = 7;

// Keeps registration order and ignores a second Add of the same object. The lists hold plain
// pointers and own nothing, so an object has to be removed before it is destroyed.
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Frustum planes of a view-projection (a, b, c, d with the inside positive).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm matrices are stored by column; after transposing, t[i] is row i. A point is inside when
    // -w <= x <= w in clip space, which gives row 3 plus or minus row 0, and likewise for y and z.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Scaling by the normal's length makes the plane value a distance in world units without
    // changing its sign.
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// Conservative test: a box is rejected only when it lies wholly behind one plane, so a box near a
// frustum corner may pass though it is not visible.
bool BoxVisible(const std::array<glm::vec4, 6>& planes, glm::vec3 lo, glm::vec3 hi) {
    for (const auto& p : planes) {
        // The corner farthest along the plane's normal. For the plane (1, 0, 0, 0), a box with x
        // from -3 to -1 gives -1 and is rejected, while one from -3 to 1 gives 1 and stays.
        const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
        if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

// One submesh to draw. Items live for a single DrawCamera call and borrow all their pointers.
struct DrawItem {
    Renderer* renderer;
    const Mesh* mesh;
    size_t submesh;
    const Material* material;
    float distance;
};

}  // namespace

// Both device and window may be null. The system callback captures this, so the destructor has to
// unregister it.
RenderSystem::RenderSystem(Engine& engine, RenderDevice* device, Window* window)
    : engine_(engine), device_(device), window_(window) {
    engine_.Provide<RenderSystem>(this);
    systemId_ = engine_.AddSystem(FramePhase::Render, [this] { RenderFrame(); });
    if (window_) screenSize_ = window_->DrawableSize();
    particleMaterial_ = std::make_shared<Material>(Shader::ScreenQuad(), "Default-Particle");
    particleMaterial_->SetMainTexture(RadialGradientTexture(64, {1, 1, 1, 1}, {1, 1, 1, 0}));
    particleMaterial_->SetMode(RenderMode::Transparent);
}

// The service is withdrawn only if it is still this object, so a render system provided later
// stays in place.
RenderSystem::~RenderSystem() {
    engine_.RemoveSystem(systemId_);
    if (engine_.FindService<RenderSystem>() == this) engine_.Provide<RenderSystem>(nullptr);
}

// Only the scale is clamped here. The scene target is dropped rather than resized, and
// EnsureFrameTargets makes a new one when a camera next needs it.
void RenderSystem::SetQuality(const RenderQuality& q) {
    quality_ = q;
    quality_.resolutionScale = std::clamp(q.resolutionScale, 0.25f, 1.0f);
    sceneTarget_.reset();  // rebuilt at the new scale and sample count
}

// The kept targets and the record of the screen stem from drawing with the previous device.
// Clearing them forces the next Draw to rebuild the targets and paint the whole screen.
void RenderSystem::AttachDevice(RenderDevice* device) {
    device_ = device;
    onScreen_ = {};
    frameTarget_.reset();
    sceneTarget_.reset();
    stillTarget_.reset();
}

// At least 1 by 1, so a window reporting 0 by 0 still gives valid targets and DrawCamera can
// divide by the size.
void RenderSystem::SetScreenSize(glm::ivec2 size) { screenSize_ = glm::max(size, glm::ivec2(1)); }

// Sorting on insertion lets Draw simply walk the list. The sort is stable, so overlays of equal
// order draw in the order they were added. The returned id is the one RemoveOverlay expects.
int RenderSystem::AddOverlay(int order, Overlay overlay) {
    overlays_.push_back({nextOverlayId_, order, std::move(overlay)});
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return nextOverlayId_++;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

int RenderSystem::AddBeforeDrawOnDemand(std::function<void()> call) {
    beforeDrawOnDemand_.emplace_back(nextBeforeDrawId_, std::move(call));
    return nextBeforeDrawId_++;
}

void RenderSystem::RemoveBeforeDrawOnDemand(int id) {
    std::erase_if(beforeDrawOnDemand_, [id](const auto& entry) { return entry.first == id; });
}

// Does nothing in normal per-frame drawing. The loop uses an index and reads the size each time
// because a call may add or remove entries, which would invalidate iterators.
void RenderSystem::CatchUpBeforeDrawOnDemand() {
    if (!drawOnDemand_) return;
    for (size_t i = 0; i < beforeDrawOnDemand_.size(); ++i) {
        auto call = beforeDrawOnDemand_[i].second;  // a call may remove itself
        call();
    }
}

void RenderSystem::Add(Camera* c) { AddUnique(cameras_, c); }
void RenderSystem::Remove(Camera* c) { std::erase(cameras_, c); }
void RenderSystem::Add(Renderer* r) { AddUnique(renderers_, r); }
void RenderSystem::Remove(Renderer* r) { std::erase(renderers_, r); }
void RenderSystem::Add(DirectionalLight* l) { AddUnique(lights_, l); }
void RenderSystem::Remove(DirectionalLight* l) { std::erase(lights_, l); }
void RenderSystem::Add(ParticleSystem* p) { AddUnique(particles_, p); }
void RenderSystem::Remove(ParticleSystem* p) { std::erase(particles_, p); }
void RenderSystem::Add(SpriteRenderer* s) { AddUnique(sprites_, s); }
void RenderSystem::Remove(SpriteRenderer* s) { std::erase(sprites_, s); }

// How many more particles the asking system may add, so its own count is subtracted too. With a
// budget of 600, 400 in other systems and 150 in this one, 50 are left; an overspent budget gives
// 0.
int RenderSystem::ParticleBudgetLeft(const ParticleSystem* asking) const {
    int used = 0;
    for (const ParticleSystem* p : particles_)
        if (p != asking) used += static_cast<int>(p->ParticleCount());
    return std::max(0, quality_.particleBudget - used - static_cast<int>(asking ? asking->ParticleCount() : 0));
}

// The first active light in registration order wins; further directional lights have no effect on
// the picture.
DirectionalLight* RenderSystem::Sun() const {
    for (DirectionalLight* l : lights_)
        if (l->IsActiveAndEnabled()) return l;
    return nullptr;
}

// Picks the surfaces for this frame. A window needs no frame target; without one, frameTarget_
// stands in for the screen. The scene target exists only when screen cameras need scaling or
// multisampling, and then it carries the depth buffer.
void RenderSystem::EnsureFrameTargets(bool screenCameras) {
    // The margin below 1 treats a scale that is off by float rounding as full size.
    const bool scaled = screenCameras && (quality_.resolutionScale < 0.999f || quality_.msaaSamples > 1);
    if (window_) {
        frameTarget_.reset();
    } else {
        // Depth only while cameras draw straight into it.
        const bool depth = screenCameras && !scaled;
        if (!frameTarget_ || frameTarget_->Width() != screenSize_.x || frameTarget_->Height() != screenSize_.y ||
            frameTarget_->HasDepth() != depth)
            frameTarget_ = std::make_unique<RenderTexture>(screenSize_.x, screenSize_.y, depth, 1, "Frame");
    }
    if (!scaled) {
        sceneTarget_.reset();
        return;
    }
    // For example, a 1920 by 1080 screen at scale 0.75 gives a 1440 by 810 scene target; tiny
    // screens never round down to 0.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(glm::vec2(screenSize_) * quality_.resolutionScale)), glm::ivec2(1));
    if (!sceneTarget_ || sceneTarget_->Width() != size.x || sceneTarget_->Height() != size.y ||
        sceneTarget_->Samples() != quality_.msaaSamples)
        sceneTarget_ = std::make_unique<RenderTexture>(size.x, size.y, true, quality_.msaaSamples, "Scene");
}

RenderTexture* RenderSystem::SceneTarget() const { return sceneTarget_ ? sceneTarget_.get() : ComposeTarget(); }

// Compares the new quads with those last shown, pair by pair in drawing order, and returns the
// rectangle covering every difference. An empty result means the screen can stay as it is. Needs a
// window.
PixelArea RenderSystem::ChangedArea(const std::vector<ScreenQuads::Quad>& quads) const {
    const PixelArea screen(0, 0, screenSize_.x, screenSize_.y);
    // Any of these means the kept picture can't be patched: the last frame had cameras, the size
    // or exposure count changed, a quad was added or removed, or the target is gone. An inserted
    // quad would also shift every later pair.
    if (!onScreen_.still || onScreen_.size != screenSize_ || onScreen_.exposures != window_->Exposures() ||
        onScreen_.quads.size() != quads.size() || !stillTarget_)
        return screen;
    PixelArea changed(0, 0, 0, 0);
    for (size_t i = 0; i < quads.size(); ++i) {
        const ScreenQuads::Quad& a = quads[i];
        const ScreenQuads::Quad& b = onScreen_.quads[i];
        // A material's properties carry no version: quads drawn with one are always drawn again.
        bool same = !a.material && !b.material && a.texture == b.texture && a.corners == b.corners && a.uvs == b.uvs &&
                    a.color == b.color && a.clipped == b.clipped;
        if (same && a.clipped)
            same = a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width &&
                   a.clip.height == b.clip.height;
        // The same texture object can hold new pixels, so its version and sampling settings are
        // compared as well. The textures list runs parallel to the quads.
        if (same && a.texture)
            same = QuadTexture{a.texture->Version(), a.texture->filter, a.texture->wrap} == onScreen_.textures[i];
        // Both places count: the old one must be erased and the new one painted. A quad moved from
        // x 0..10 to 50..60 marks 0..60.
        if (!same) changed = Union(changed, Union(a.Covered(), b.Covered()));
    }
    return Intersection(changed, screen);
}

// Call after the swap, while overlayQuads_ still holds what was shown. With still false, the next
// ChangedArea returns the whole screen.
void RenderSystem::RememberOnScreen(bool still) {
    onScreen_.still = still;
    onScreen_.size = screenSize_;
    onScreen_.exposures = window_->Exposures();
    onScreen_.quads = overlayQuads_.Quads();
    onScreen_.textures.clear();
    for (const ScreenQuads::Quad& q : onScreen_.quads)
        onScreen_.textures.push_back(q.texture ? QuadTexture{q.texture->Version(), q.texture->filter, q.texture->wrap}
                                               : QuadTexture{});
}

void RenderSystem::RenderFrame() {
    if (!drawOnDemand_) Draw(true);
}

// With mayKeepScreen false the frame is drawn in full and not swapped, which leaves it readable
// for CaptureScreen.
void RenderSystem::Draw(bool mayKeepScreen) {
    if (window_) SetScreenSize(window_->DrawableSize());
    overlayQuads_.Clear();
    for (size_t i = 0; i < overlays_.size(); ++i) {
        auto fn = overlays_[i].fn;  // an overlay may remove itself
        fn(overlayQuads_, screenSize_);
    }
    if (!device_) {
        last_ = {};
        return;
    }
    std::vector<Camera*> cameras;
    bool screenCameras = false;
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) {
            cameras.push_back(c);
            // Cameras with their own texture don't call for a scene target or a depth buffer on
            // the screen.
            screenCameras = screenCameras || !c->targetTexture;
        }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // With no camera the picture depends on the overlay quads alone. Resetting last_ first makes
    // drawn false when nothing changed, and in that case there is no swap either.
    if (window_ && mayKeepScreen && cameras.empty()) {
        const PixelArea changed = ChangedArea(overlayQuads_.Quads());
        last_ = {};
        if (!IsEmpty(changed)) DrawStill(changed);
        return;
    }
    // A full frame bypasses the kept picture, so dropping it makes the next still frame start from
    // a whole redraw.
    stillTarget_.reset();

    device_->SetScreenSize(screenSize_);
    device_->FrameStats() = {};
    EnsureFrameTargets(screenCameras);
    FrameStats stats;
    stats.drawn = true;

    RenderTexture* sceneTarget = SceneTarget();
    device_->BindTarget(sceneTarget);
    // Covers the parts of the screen that no camera's rectangle reaches. Depth is cleared only
    // with screen cameras, as the target may have none otherwise.
    device_->Clear(true, {0, 0, 0, 1}, screenCameras);
    for (Camera* c : cameras) {
        DrawCamera(*c, c->targetTexture ? c->targetTexture.get() : sceneTarget);
        ++stats.cameras;
    }
    // Scaling up comes before the overlays, so the UI keeps full resolution at any render scale.
    if (sceneTarget_) device_->Blit(*sceneTarget_, ComposeTarget(), {0, 0, screenSize_.x, screenSize_.y});
    device_->DrawScreenQuads(overlayQuads_, ComposeTarget());
    if (window_ && mayKeepScreen) {
        window_->SwapBuffers();
        RememberOnScreen(false);
    }
    stats.drawCalls = device_->FrameStats().drawCalls;
    stats.triangles = device_->FrameStats().triangles;
    last_ = stats;
}

// Repaints only the given area of the kept picture, then shows all of it. Clearing the area first
// matters because blended quads would otherwise build up over their earlier selves.
void RenderSystem::DrawStill(PixelArea area) {
    device_->SetScreenSize(screenSize_);
    device_->FrameStats() = {};
    if (!stillTarget_ || stillTarget_->Width() != screenSize_.x || stillTarget_->Height() != screenSize_.y) {
        stillTarget_ = std::make_unique<RenderTexture>(screenSize_.x, screenSize_.y, false, 1, "Still");
        // A new target has no earlier picture to keep, so the whole of it is painted whatever area
        // was asked for.
        area = {0, 0, screenSize_.x, screenSize_.y};
    }
    device_->BindTarget(stillTarget_.get());
    device_->ClearArea({0, 0, 0, 1}, area);
    device_->DrawScreenQuads(overlayQuads_, stillTarget_.get(), area);
    device_->BindTarget(nullptr);
    // The window's back buffer holds nothing after a swap: the whole picture goes to it.
    device_->Blit(*stillTarget_, nullptr, {0, 0, screenSize_.x, screenSize_.y});
    window_->SwapBuffers();
    RememberOnScreen(true);
    last_.drawn = true;
    last_.redrawn = area;
    last_.drawCalls = device_->FrameStats().drawCalls;
    last_.triangles = device_->FrameStats().triangles;
}

// Makes the device on first need. After a failure device_ stays null, so the next call tries the
// source again.
bool RenderSystem::EnsureDevice() {
    if (!device_ && deviceSource_) {
        try {
            AttachDevice(deviceSource_());
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Nothing can be drawn: no render device could be made ({})", e.what()));
        }
    }
    return device_ != nullptr;
}

// Draws one camera at once, without overlays or a swap. A camera without a texture goes to the
// scene target, and a null target means the window, which has nothing to resolve.
void RenderSystem::RenderCamera(Camera& camera) {
    CatchUpBeforeDrawOnDemand();
    if (!EnsureDevice()) return;
    device_->SetScreenSize(screenSize_);
    RenderTexture* target = camera.targetTexture.get();
    if (!target) {
        EnsureFrameTargets(true);
        target = SceneTarget();
    }
    DrawCamera(camera, target);
    if (target) device_->Resolve(*target);
}

std::shared_ptr<Texture> RenderSystem::CaptureScreen() {
    CatchUpBeforeDrawOnDemand();
    // Taken before EnsureDevice, which changes device_. If the source was tried in vain, the
    // message about the null renderer below would mislead.
    const bool sourceTried = !device_ && deviceSource_;
    if (!EnsureDevice() && sourceTried) return nullptr;
    // A window's kept picture is what it shows.
    if (window_ && stillTarget_ && onScreen_.still) return device_->ReadPixels(stillTarget_.get());
    // Otherwise the back buffer is undefined after a swap: draw the frame again, unshown, to read it.
    if ((drawOnDemand_ || window_) && device_) Draw(false);
    if (!device_ || (!window_ && !frameTarget_)) {
        Log::Error("No screen to capture: the null renderer draws nothing; run with rendering (--headless renders offscreen)");
        return nullptr;
    }
    return device_->ReadPixels(ComposeTarget());
}

// Fills the shadow map and returns the matrix that the surface shaders use to look it up. It
// leaves the shadow target bound, so the caller must bind its own target afterwards.
void RenderSystem::DrawShadows(const Camera& camera, DirectionalLight& light, glm::mat4& lightViewProj) {
    // The map covers a box around a point ahead of the camera. With a shadow distance of 50 the
    // radius is 25: the centre lies 25 ahead, the light's eye 50 behind it, and the depth range of
    // 100 reaches 50 past it.
    const float radius = quality_.shadowDistance * 0.5f;
    const glm::vec3 dir = glm::normalize(light.GetTransform().Forward());
    const glm::vec3 center = camera.GetTransform().Position() + camera.GetTransform().Forward() * radius;
    // lookAt needs an up vector that isn't parallel to the view direction, so a light shining
    // almost straight down or up uses the z axis.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(center - dir * radius * 2.0f, center, up);
    lightViewProj = glm::ortho(-radius, radius, -radius, radius, 0.01f, radius * 4.0f) * view;

    device_->BindShadowTarget(quality_.shadowMapSize);
    device_->Clear(false, {}, true);
    device_->SetDepth(true, true);
    device_->SetBlend(false);
    device_->SetCull(false);
    const auto planes = FrustumPlanes(lightViewProj);
    // Both variants are fetched before any caster is drawn. A build error leaves through here and
    // DrawCamera goes on without shadows.
    GpuProgram* programs[2] = {&device_->Program(*Shader::ShadowDepth()),
                               &device_->Program(*Shader::ShadowDepth(), {"SKINNED"})};
    for (GpuProgram* p : programs) {
        gl::UseProgram(p->Id());
        p->Set("uViewProj", lightViewProj);
    }
    for (Renderer* r : renderers_) {
        if (!r->castShadows || !r->IsActiveAndEnabled()) continue;
        glm::vec3 lo, hi;
        // Culled against the light's box, not the camera's view, so casters outside the picture
        // can still throw shadows into it.
        if (!r->WorldBounds(lo, hi) || !BoxVisible(planes, lo, hi)) continue;
        const Mesh* mesh = nullptr;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
            mesh = mr->mesh.get();
            gl::UseProgram(programs[0]->Id());
            programs[0]->Set("uModel", r->GetTransform().LocalToWorldMatrix());
        } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            mesh = sr->mesh.get();
            gl::UseProgram(programs[1]->Id());
            const auto bones = sr->BoneMatrices();
            if (!bones.empty()) programs[1]->Set("uBones[0]", bones.data(), static_cast<int>(bones.size()));
        }
        if (!mesh) continue;
        for (size_t s = 0; s < mesh->SubmeshCount() && s < r->SharedMaterials().size(); ++s) {
            const Material* m = r->SharedMaterials()[s].get();
            // Blended submeshes cast no shadow; a mesh with mixed materials casts only from its
            // opaque parts.
            if (m && m->Mode() == RenderMode::Opaque) device_->DrawMesh(*mesh, s);
        }
    }
}

// Draws one view into target, or the window when null. Shadows come first because they use their
// own target. The blended things come last, since they rely on the depth left by the opaque ones.
void RenderSystem::DrawCamera(Camera& camera, RenderTexture* target) {
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 proj = camera.ProjectionMatrix();
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 eye = camera.GetTransform().Position();

    DirectionalLight* sun = Sun();
    glm::mat4 lightViewProj(1.0f);
    bool shadows = false;
    if (sun && sun->shadows && quality_.shadowMapSize > 0 && quality_.shadowDistance > 0) {
        // If this throws, shadows stays false, the SHADOWS keyword is left out below and the
        // surfaces are drawn unshadowed.
        try {
            DrawShadows(camera, *sun, lightViewProj);
            shadows = true;
        } catch (const std::exception& e) {
            Log::Error(fmt::format("Shadows are off for this frame: {}", e.what()));
        }
    }

    device_->BindTarget(target);
    glm::ivec4 vp = camera.PixelRect();
    if (sceneTarget_ && target == sceneTarget_.get()) {
        // The scaled scene target: the same fractions of a smaller surface.
        const glm::vec2 s(float(target->Width()) / screenSize_.x, float(target->Height()) / screenSize_.y);
        // PixelRect is in screen pixels. On a 1920 by 1080 screen with a 960 by 540 scene target,
        // the right half (960, 0, 960, 1080) becomes (480, 0, 480, 540).
        vp = glm::ivec4(glm::round(glm::vec4(vp.x * s.x, vp.y * s.y, vp.z * s.x, vp.w * s.y)));
    }
    device_->SetViewport(vp);
    // OpenGL clears ignore the viewport and obey the scissor box, so the test must be on before
    // the clears below. It stays on until the end of this method.
    gl::Enable(GL_SCISSOR_TEST);
    // Without a sky material, Skybox behaves like SolidColor. The colour is cleared even when a
    // sky follows, so a sky that fails leaves the background colour.
    const bool sky = camera.clearFlags == ClearFlags::Skybox && settings_.skybox;
    switch (camera.clearFlags) {
    case ClearFlags::Skybox:
    case ClearFlags::SolidColor:
        device_->Clear(true, camera.backgroundColor, true);
        break;
    case ClearFlags::DepthOnly:
        device_->Clear(false, {}, true);
        break;
    case ClearFlags::Nothing:
        break;
    }
    if (sky) {
        try {
            device_->DrawSky(*settings_.skybox, glm::inverse(viewProj));
        } catch (const ShaderError& e) {
            Log::Error(fmt::format("The sky is not drawn: {}", e.what()));
            // Dropping the material keeps the error from repeating every frame; later frames show
            // the background colour.
            settings_.skybox.reset();
        }
    }

    // Gather what this camera sees.
    const auto planes = FrustumPlanes(viewProj);
    std::vector<DrawItem> opaque, transparent;
    for (Renderer* r : renderers_) {
        if (!r->IsActiveAndEnabled() || !(camera.cullingMask & (1 << r->GetObject().Layer()))) continue;
        glm::vec3 lo, hi;
        if (!r->WorldBounds(lo, hi) || !BoxVisible(planes, lo, hi)) continue;
        const Mesh* mesh = nullptr;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) mesh = mr->mesh.get();
        else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r)) mesh = sr->mesh.get();
        if (!mesh) continue;
        const float distance = glm::length((lo + hi) * 0.5f - eye);
        // Submeshes and materials pair up by index and the shorter list decides: three submeshes
        // with two materials draw two.
        for (size_t s = 0; s < mesh->SubmeshCount() && s < r->SharedMaterials().size(); ++s) {
            const Material* m = r->SharedMaterials()[s].get();
            if (!m) continue;
            (m->Mode() == RenderMode::Opaque ? opaque : transparent).push_back({r, mesh, s, m, distance});
        }
    }
    // Grouping by shader and material lets drawSurface reuse its state between neighbours. The
    // pointer order has no meaning beyond grouping. Near surfaces go first so that the depth test
    // can reject hidden pixels early.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->GetShader() != b.material->GetShader()) return a.material->GetShader() < b.material->GetShader();
        if (a.material != b.material) return a.material < b.material;
        return a.distance < b.distance;  // front to back inside a material
    });

    const DrawItem* lastItem = nullptr;
    GpuProgram* program = nullptr;
    bool skinnedProgram = false;
    // Sets the program and material only when the material or the skinned variant differs from the
    // last item, then the per-object matrices each time. This relies on nothing else changing the
    // bound program between calls.
    auto drawSurface = [&](const DrawItem& item) {
        const bool skinned = dynamic_cast<SkinnedMeshRenderer*>(item.renderer) != nullptr;
        if (!lastItem || lastItem->material != item.material || skinned != skinnedProgram) {
            std::set<std::string> keywords = item.material->Keywords();
            if (shadows) keywords.insert("SHADOWS");
            if (skinned) keywords.insert("SKINNED");
            try {
                program = &device_->Program(*item.material->GetShader(), keywords);
            } catch (const ShaderError& e) {
                // Static, so each distinct message is logged once per run and not once per frame.
                static std::set<std::string> reported;
                if (reported.insert(e.what()).second) Log::Error(e.what());
                program = nullptr;
            }
            if (program) {
                gl::UseProgram(program->Id());
                program->Set("uViewProj", viewProj);
                program->Set("uLightViewProj", lightViewProj);
                program->Set("uCameraPos", eye);
                program->Set("uAmbient", settings_.ambientLight);
                // Points towards the light, hence the minus sign. Without a sun the direction is a
                // harmless up vector and the colour is black, leaving no directional light.
                program->Set("uLightDir", sun ? -glm::normalize(sun->GetTransform().Forward()) : glm::vec3(0, 1, 0));
                program->Set("uLightColor", sun ? sun->color * sun->intensity : glm::vec3(0.0f));
                // 0 is kept for no fog, so the enum values shift up by one: a mode of 0 is sent as
                // 1.
                program->Set("uFogMode", settings_.fog ? static_cast<int>(settings_.fogMode) + 1 : 0);
                program->Set("uFogColor", settings_.fogColor);
                program->Set("uFogParams", glm::vec3(settings_.fogStartDistance, settings_.fogEndDistance, settings_.fogDensity));
                if (shadows) {
                    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
                    gl::BindTexture(GL_TEXTURE_2D, device_->ShadowMap(quality_.shadowMapSize));
                    program->Set("uShadowMap", kShadowUnit);
                    // The width of one shadow map texel in texture coordinates, such as 1/2048 for
                    // a map of 2048.
                    program->Set("uShadowTexel", 1.0f / static_cast<float>(quality_.shadowMapSize));
                }
                device_->ApplyMaterial(*program, *item.material);
            }
            // Recorded even when the program failed, so the following items with the same material
            // are skipped without asking for it again.
            skinnedProgram = skinned;
            lastItem = &item;
        }
        if (!program) return;
        if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(item.renderer)) {
            const auto bones = sr->BoneMatrices();
            if (!bones.empty()) program->Set("uBones[0]", bones.data(), static_cast<int>(bones.size()));
        } else {
            program->Set("uModel", item.renderer->GetTransform().LocalToWorldMatrix());
        }
        device_->DrawMesh(*item.mesh, item.submesh);
    };

    device_->SetDepth(true, true);
    device_->SetBlend(false);
    device_->SetCull(true);
    for (const DrawItem& item : opaque) drawSurface(item);

    // Transparent surfaces, sprites and particles: by sorting order, then back to front.
    struct Layered {
        // Exactly one of the three pointers is set, and it decides how the entry is drawn.
        int order;
        float distance;
        const DrawItem* surface = nullptr;
        const SpriteRenderer* sprite = nullptr;
        const ParticleSystem* particles = nullptr;
    };
    std::vector<Layered> layered;
    // Keeps pointers into transparent, which must not grow from here on.
    for (const DrawItem& item : transparent) layered.push_back({item.renderer->sortingOrder, item.distance, &item});
    for (const SpriteRenderer* s : sprites_)
        if (s->IsActiveAndEnabled() && s->sprite.texture && (camera.cullingMask & (1 << s->GetObject().Layer())))
            layered.push_back({s->sortingOrder, glm::length(s->GetTransform().Position() - eye), nullptr, s});
    for (const ParticleSystem* p : particles_)
        if (p->IsActiveAndEnabled() && p->ParticleCount() && (camera.cullingMask & (1 << p->GetObject().Layer())))
            layered.push_back({p->sortingOrder, glm::length(p->GetTransform().Position() - eye), nullptr, nullptr, p});
    // Order outranks distance. Entries of (order 0, 5 away), (order 0, 20 away) and (order 1, 50
    // away) draw as 20, 5, 50.
    std::stable_sort(layered.begin(), layered.end(), [](const Layered& a, const Layered& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });

    // The first two rows of the view matrix are the camera's right and up axes in world space,
    // read across glm's columns. Particle quads built on them face the camera.
    const glm::vec3 camRight = glm::vec3(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 camUp = glm::vec3(view[0][1], view[1][1], view[2][1]);
    for (const Layered& l : layered) {
        if (l.surface) {
            // Depth is tested but not written: opaque surfaces still hide this one, while it
            // doesn't block blended things drawn later.
            device_->SetDepth(true, false);
            device_->SetBlend(true);
            device_->SetCull(true);
            // Quads drawn between two surfaces may have bound another program, so the full setup
            // is forced.
            lastItem = nullptr;
            drawSurface(*l.surface);
            continue;
        }
        std::vector<ScreenQuads::Quad> quads;
        const Material* material = particleMaterial_.get();
        if (l.sprite) {
            ScreenQuads::Quad q;
            const auto corners = l.sprite->WorldCorners();
            const PixelRect uv = l.sprite->sprite.Uv();
            // Swapping the two u values mirrors the image while the corners stay in place.
            const float u0 = l.sprite->flipX ? uv.x + uv.width : uv.x, u1 = l.sprite->flipX ? uv.x : uv.x + uv.width;
            for (size_t i = 0; i < 4; ++i) q.corners[i] = corners[i];
            q.uvs = {glm::vec2(u0, uv.y), glm::vec2(u1, uv.y), glm::vec2(u1, uv.y + uv.height), glm::vec2(u0, uv.y + uv.height)};
            q.color = l.sprite->color;
            q.texture = l.sprite->sprite.texture;
            quads.push_back(std::move(q));
            material = nullptr;
        } else {
            if (l.particles->material) material = l.particles->material.get();
            // Sorts pointers because the particles are read-only here. Comparing squared distances
            // gives the same order without square roots.
            std::vector<const ParticleSystem::Particle*> order;
            for (const auto& p : l.particles->Particles()) order.push_back(&p);
            std::sort(order.begin(), order.end(), [&](auto* a, auto* b) {
                return glm::dot(a->position - eye, a->position - eye) > glm::dot(b->position - eye, b->position - eye);
            });
            for (const auto* p : order) {
                const float h = l.particles->SizeAt(*p) * 0.5f;
                ScreenQuads::Quad q;
                // Half the size goes to each side of the centre. The corners run bottom left,
                // bottom right, top right, top left, matching the uvs below.
                q.corners = {p->position - (camRight + camUp) * h, p->position + (camRight - camUp) * h,
                             p->position + (camRight + camUp) * h, p->position - (camRight - camUp) * h};
                q.uvs = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
                q.color = l.particles->ColorAt(*p);
                quads.push_back(std::move(q));
            }
        }
        device_->SetDepth(true, false);
        device_->SetBlend(true);
        // Flipped sprites and quads seen from behind must still show, so culling is off.
        device_->SetCull(false);
        device_->DrawWorldQuads(quads, viewProj, material);
    }
    DrawDebugLines(camera, viewProj, eye, static_cast<float>(vp.w));
    gl::Disable(GL_SCISSOR_TEST);
    // Blended drawing turned depth writes off, and OpenGL does not clear depth while they are off.
    // Restoring them here leaves a known state for the next camera and the overlays.
    device_->SetDepth(true, true);
    device_->SetBlend(false);
}

}  // namespace pm
