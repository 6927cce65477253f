#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace pm {

enum class RenderMode { Opaque, Transparent };

// A shader and the values of its properties. Properties are named as the shader's uniforms:
// "_Color", "_MainTex" (with its offset and scale), "_EmissionColor", sky colours, and anything a
// custom shader declares. Keywords switch shader variants ("_EMISSION").
// Materials are shared between renderers by default; Renderer::GetMaterial() gives one renderer its
// own copy.
class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader = Shader::Standard(), std::string name = {});
    // A copy with the same shader, properties and keywords (a renderer's own instance).
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<const Shader> shader) { shader_ = std::move(shader); }

    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(glm::vec4 color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    glm::vec2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset("_MainTex", offset); }
    glm::vec2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(glm::vec2 scale) { SetTextureScale("_MainTex", scale); }

    void SetColor(const std::string& name, glm::vec4 value) { vectors_[name] = value; }
    glm::vec4 GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { textures_[name] = std::move(texture); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetCubemap(const std::string& name, std::shared_ptr<Cubemap> cube) { cubemaps_[name] = std::move(cube); }
    void SetTextureOffset(const std::string& name, glm::vec2 offset);
    glm::vec2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, glm::vec2 scale);
    glm::vec2 GetTextureScale(const std::string& name) const;

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    const std::set<std::string>& Keywords() const { return keywords_; }

    RenderMode Mode() const { return mode_; }
    // Transparent materials blend over what is drawn, back to front, after the opaque ones.
    void SetMode(RenderMode mode) { mode_ = mode; }

    const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }
    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }
    const std::map<std::string, std::shared_ptr<Cubemap>>& Cubemaps() const { return cubemaps_; }

private:
    std::shared_ptr<const Shader> shader_;
    std::string name_;
    std::map<std::string, glm::vec4> vectors_;  // colours, vectors and "<texture>_ST" (scale xy, offset zw)
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<Cubemap>> cubemaps_;
    std::set<std::string> keywords_;
    RenderMode mode_ = RenderMode::Opaque;
};

// A gradient sky: colour straight up, at the horizon and below it.
std::shared_ptr<Material> MakeGradientSky(glm::vec4 sky, glm::vec4 horizon, glm::vec4 ground, float exponent = 0.6f);
std::shared_ptr<Material> MakeCubeSky(std::shared_ptr<Cubemap> cube);

}  // namespace pm
