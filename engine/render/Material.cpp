/*
 * Stores shader property values by name and builds the two kinds of sky material. Colours, floats,
 * textures and cubemaps live in separate maps, and a texture's scale and offset share one vector
 * named after it with "_ST" added. Reading a name that was never set gives a neutral default and
 * adds no entry.
 */
#include "engine/render/Material.h"

namespace pm {

Material::Material(std::shared_ptr<const Shader> shader, std::string name) : shader_(std::move(shader)), name_(std::move(name)) {
    // Set whatever the shader is: white tint, no emission, texture unscaled and unshifted.
    // HasProperty thus reports these three for every new material.
    vectors_["_Color"] = glm::vec4(1.0f);
    vectors_["_EmissionColor"] = glm::vec4(0.0f);
    vectors_["_MainTex_ST"] = glm::vec4(1, 1, 0, 0);
}

std::shared_ptr<Material> Material::Clone() const {
    // The maps are copied, so later changes stay apart, but both materials point to the same
    // shader and textures.
    auto copy = std::make_shared<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

glm::vec4 Material::GetColor(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasProperty(const std::string& name) const {
    // Asks whether a value is stored, not whether the shader declares it; a texture set to null
    // still counts.
    return vectors_.count(name) || floats_.count(name) || textures_.count(name) || cubemaps_.count(name);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTextureOffset(const std::string& name, glm::vec2 offset) {
    // An existing entry is kept and only its offset half changes; a new one starts with scale 1,
    // so setting the offset alone does not shrink the texture to nothing.
    glm::vec4& st = vectors_.try_emplace(name + "_ST", glm::vec4(1, 1, 0, 0)).first->second;
    st.z = offset.x;
    st.w = offset.y;
}

glm::vec2 Material::GetTextureOffset(const std::string& name) const {
    auto it = vectors_.find(name + "_ST");
    return it == vectors_.end() ? glm::vec2(0.0f) : glm::vec2(it->second.z, it->second.w);
}

void Material::SetTextureScale(const std::string& name, glm::vec2 scale) {
    glm::vec4& st = vectors_.try_emplace(name + "_ST", glm::vec4(1, 1, 0, 0)).first->second;
    st.x = scale.x;
    st.y = scale.y;
}

glm::vec2 Material::GetTextureScale(const std::string& name) const {
    auto it = vectors_.find(name + "_ST");
    // The fallback is 1, not 0, to match what SetTextureOffset fills in.
    return it == vectors_.end() ? glm::vec2(1.0f) : glm::vec2(it->second.x, it->second.y);
}

std::shared_ptr<Material> MakeGradientSky(glm::vec4 sky, glm::vec4 horizon, glm::vec4 ground, float exponent) {
    auto m = std::make_shared<Material>(Shader::SkyGradient(), "Sky");
    m->SetColor("_SkyColor", sky);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_GroundColor", ground);
    m->SetFloat("_Exponent", exponent);
    return m;
}

std::shared_ptr<Material> MakeCubeSky(std::shared_ptr<Cubemap> cube) {
    auto m = std::make_shared<Material>(Shader::SkyCube(), "Sky");
    m->SetCubemap("_Cube", std::move(cube));
    return m;
}

}  // namespace pm
