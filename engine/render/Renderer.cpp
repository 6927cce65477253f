#include "engine/render/Renderer.h"

#include <limits>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSystem.h"

namespace pm {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(material);
    instanced_ = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
    if (!instanced_) {
        for (auto& m : materials_)
            if (m) m = m->Clone();
        instanced_ = true;
    }
    return materials_;
}

Material& Renderer::GetMaterial() {
    if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
    return *GetMaterials()[0];
}

void Renderer::OnEnabled() {
    system_ = GetEngine().FindService<RenderSystem>();
    if (system_) system_->Add(this);
}

void Renderer::OnDisabled() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

namespace {
void TransformBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& min, glm::vec3& max) {
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 c(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}
}  // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    SetSharedMaterial(std::move(material));
}

bool MeshRenderer::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    if (!mesh) return false;
    TransformBounds(GetTransform().LocalToWorldMatrix(), mesh->BoundsMin(), mesh->BoundsMax(), min, max);
    return true;
}

void SkinnedMeshRenderer::BindCurrentPose() {
    if (bones.size() > kMaxBones)
        throw RenderError(fmt::format("Skinned renderer on \"{}\" has {} bones; at most {}", GetObject().Name(),
                                      bones.size(), kMaxBones));
    bindPoses.clear();
    for (const auto& b : bones) bindPoses.push_back(b ? b->WorldToLocalMatrix() : glm::mat4(1.0f));
}

std::vector<glm::mat4> SkinnedMeshRenderer::BoneMatrices() const {
    std::vector<glm::mat4> out(std::min(bones.size(), kMaxBones), glm::mat4(1.0f));
    for (size_t i = 0; i < out.size(); ++i) {
        const glm::mat4 bind = i < bindPoses.size() ? bindPoses[i] : glm::mat4(1.0f);
        if (Transform* t = bones[i].Get()) out[i] = t->LocalToWorldMatrix() * bind;
    }
    return out;
}

bool SkinnedMeshRenderer::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    if (!mesh || mesh->Vertices().empty()) return false;
    const auto matrices = BoneMatrices();
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (const Vertex& v : mesh->Vertices()) {
        const size_t b = static_cast<size_t>(v.bone);
        const glm::mat4& m = b < matrices.size() ? matrices[b] : glm::mat4(1.0f);
        const glm::vec3 w = glm::vec3(m * glm::vec4(v.position, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
    return true;
}

}  // namespace pm
