#pragma once
// Low-level drawing on the window's OpenGL context, for the render system and the UI.
//
//   Texture        RGBA8 pixels in memory: create, SetPixel/GetPixel/SetPixels, Apply() to upload.
//   Shader         GLSL bodies in the GLSL 330 core / ES 300 subset; built-ins in Shader.h.
//   Material       a shader with named properties ("_Color", "_MainTex", offset and scale, keywords).
//   RenderTexture  an offscreen target with depth and optional multisampling.
//   ScreenQuads    textured, coloured quads in screen pixels (origin bottom-left), drawn in order.
//
// The UI draws after the 3D scene by registering an overlay with the render system:
//
//   auto* render = engine.Service<RenderSystem>();
//   render->AddOverlay(/*order*/ 100, [](ScreenQuads& quads, glm::ivec2 screen) {
//       quads.Draw({0, 0, float(screen.x), 40}, {0, 0, 0, 0.5f});       // a bar along the bottom
//       quads.PushClip({10, 10, 200, 20});
//       quads.Draw({10, 10, 64, 64}, glm::vec4(1), iconTexture);        // clipped to the rectangle
//       quads.PopClip();
//   });
//
// To draw into a target: `device.DrawScreenQuads(quads, &target)`; read it back with
// `device.ReadPixels(&target)`. With the null renderer (no GL) the render system has no device and
// overlays are still called, so UI logic runs the same.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenQuads.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace pm {

// A linked shader program and the locations of its uniforms.
class GpuProgram {
public:
    ~GpuProgram();
    uint32_t Id() const { return id_; }
    int Location(const std::string& uniform);
    void Set(const std::string& uniform, int value);
    void Set(const std::string& uniform, float value);
    void Set(const std::string& uniform, glm::vec2 value);
    void Set(const std::string& uniform, glm::vec3 value);
    void Set(const std::string& uniform, glm::vec4 value);
    void Set(const std::string& uniform, const glm::mat4& value);
    void Set(const std::string& uniform, const glm::mat4* values, int count);

private:
    friend class RenderDevice;
    uint32_t id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

class RenderDevice {
public:
    // Needs the window's context (gl::Loaded()); throws RenderError otherwise.
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // The program of a shader variant, compiled on first use. Throws ShaderError naming the shader,
    // the stage and the driver's log; a shader that failed once throws again without recompiling.
    GpuProgram& Program(const Shader& shader, const std::set<std::string>& keywords = {});

    // Null draws to the window (its size given by SetScreenSize).
    void BindTarget(RenderTexture* target);
    RenderTexture* BoundTarget() const { return target_; }
    glm::ivec2 TargetSize() const;
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
    glm::ivec2 ScreenSize() const { return screenSize_; }
    void SetViewport(glm::ivec4 pixels);
    void Clear(bool color, glm::vec4 clearColor, bool depth);
    // Clears the colour of an area of the bound target.
    void ClearArea(glm::vec4 clearColor, PixelArea area);
    // Multisampled targets: copies the samples into the colour texture. Idempotent.
    void Resolve(RenderTexture& target);

    // Uploads if needed and binds to a texture unit.
    void BindTexture(const Texture* texture, int unit);
    void BindCubemap(const Cubemap& cube, int unit);
    // Sets the material's vectors, floats and textures on `program` (texture units from `firstUnit`).
    void ApplyMaterial(GpuProgram& program, const Material& material, int firstUnit = 0);
    void SetBlend(bool transparent);
    void SetDepth(bool test, bool write);
    void SetCull(bool back);

    void DrawMesh(const Mesh& mesh, size_t submesh);
    // The full-screen sky of the bound target: a gradient or cube sky material.
    void DrawSky(const Material& sky, const glm::mat4& invViewProj);
    // Draws quads given in pixels of the target (null: the window), in order, batching neighbours that
    // share a texture, material and clip. Bad shaders are logged once and their quads skipped. With
    // `within`, nothing outside that rectangle is touched.
    void DrawScreenQuads(const ScreenQuads& quads, RenderTexture* target = nullptr,
                         std::optional<PixelArea> within = std::nullopt);
    // Draws quads given in world space (particles), with the camera's view-projection.
    void DrawWorldQuads(const std::vector<ScreenQuads::Quad>& quads, const glm::mat4& viewProj, const Material* material);

    // Copies `from` (resolved) into a rectangle of `to` (null: the window), filtering when scaled.
    void Blit(RenderTexture& from, RenderTexture* to, glm::ivec4 toRect);

    // The pixels of a target (null: the window) as a texture, top row first.
    std::shared_ptr<Texture> ReadPixels(RenderTexture* target);
    void ReadPixelsInto(RenderTexture* target, Texture& into);

    // Depth-only target for the directional light's shadows.
    uint32_t ShadowMap(int size);
    void BindShadowTarget(int size);

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };
    Stats& FrameStats() { return stats_; }

    const Texture& White() const { return *white_; }

private:
    void Upload(const Texture& texture);
    void Upload(const Mesh& mesh);
    void EnsureTarget(RenderTexture& target);
    void DrawQuadBatch(const std::vector<ScreenQuads::Quad>& quads, size_t begin, size_t end, const glm::mat4& viewProj,
                       const Material* material);

    struct ProgramEntry {
        std::unique_ptr<GpuProgram> program;
        std::string error;  // set when it failed to build
    };
    std::map<std::pair<const Shader*, std::string>, ProgramEntry> programs_;
    std::set<std::string> reportedErrors_;
    std::shared_ptr<Texture> white_;
    RenderTexture* target_ = nullptr;
    glm::ivec2 screenSize_{1, 1};
    uint32_t quadVao_ = 0, quadVbo_ = 0, skyVao_ = 0, skyVbo_ = 0;
    uint32_t shadowFbo_ = 0, shadowDepth_ = 0, shadowColor_ = 0;
    int shadowSize_ = 0;
    Stats stats_;
};

}  // namespace pm
