/*
 * Keeps the material slots of drawn components, registers them with the render system while
 * enabled, and works out their world bounds. For skinned meshes it also builds the joint palette:
 * BindCurrentPose stores where each bone sat relative to the mesh, and BoneMatrices combines that
 * with the bones' present transforms. WorldBounds of a skinned mesh first goes through Check,
 * which caches a box of vertices per bone, then moves those boxes by the palette instead of
 * skinning every vertex.
 */
#include "engine/render/Renderer.h"

#include <array>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"

namespace pm {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = std::move(material);
    // Clearing the flag makes the next GetMaterials clone all slots again, not just the first, so
    // a reference taken earlier from GetMaterial may then name a replaced copy.
    instanced_ = false;
}

// The clones take the place of the shared pointers in materials_, so SharedMaterials returns them
// too from then on. Null slots stay null, and slot numbers do not shift.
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
    // Uses the pointer kept by OnEnabled, so the renderer leaves the same system it joined;
    // without a render system both calls do nothing.
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

namespace {
// Moves all eight corners of the box and takes their extremes, because under rotation the images
// of lo and hi alone need not be the extremes.
void TransformBounds(const glm::mat4& m, glm::vec3 lo, glm::vec3 hi, glm::vec3& min, glm::vec3& max) {
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose hi over lo for x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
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
    const glm::mat4 meshToWorld = GetTransform().LocalToWorldMatrix();
    bindPoses.clear();
    // Mesh space goes to the world and then into the bone's space. While nothing moves,
    // bone-to-world times this gives meshToWorld back, so the figure keeps its unskinned shape. A
    // missing bone gets an identity entry to keep the indexes in step with bones.
    for (const auto& b : bones) bindPoses.push_back(b ? b->WorldToLocalMatrix() * meshToWorld : glm::mat4(1.0f));
}

std::vector<glm::mat4> SkinnedMeshRenderer::BoneMatrices() const {
    const size_t n = std::min(bones.size(), kMaxBones);
    const glm::mat4 meshToWorld = GetTransform().LocalToWorldMatrix();
    // Entries start as the plain mesh transform; a bone that is gone is skipped below and keeps
    // it.
    std::vector<glm::mat4> out(n, meshToWorld);
    std::array<const Transform*, kMaxBones> bone{};
    std::array<glm::mat4, kMaxBones> boneToWorld;
    for (size_t i = 0; i < n; ++i) {
        const Transform* t = bone[i] = bones[i].Get();
        if (!t) continue;
        // Bones come parents first as a rule: build on a parent's matrix instead of walking up again.
        const Transform* parent = t->Parent();
        // Looks for the parent among the bones already done. p == i means it was not found (a
        // root, a parent outside the list or one listed later), and the full matrix is asked for
        // instead.
        size_t p = 0;
        while (p < i && !(parent && bone[p] == parent)) ++p;
        if (p < i) {
            const glm::mat3 turn = glm::mat3_cast(t->LocalRotation());
            const glm::vec3 s = t->LocalScale();
            // Translation times rotation times scale, written out: each rotation column is scaled
            // by its own axis, and the position fills the last column.
            const glm::mat4 local(glm::vec4(turn[0] * s.x, 0), glm::vec4(turn[1] * s.y, 0), glm::vec4(turn[2] * s.z, 0),
                                  glm::vec4(t->LocalPosition(), 1));
            boneToWorld[i] = boneToWorld[p] * local;
        } else {
            boneToWorld[i] = t->LocalToWorldMatrix();
        }
        out[i] = boneToWorld[i] * (i < bindPoses.size() ? bindPoses[i] : glm::mat4(1.0f));
    }
    return out;
}

// Weighted sum of the positions the bones give. Weights are not normalised: 0.5 and 0.25 alone
// would give three quarters of the blended position. Joints beyond the palette add nothing.
glm::vec3 SkinnedMeshRenderer::SkinPoint(const std::vector<glm::mat4>& palette, const SkinWeights& skin, glm::vec3 position) {
    glm::vec3 out(0.0f);
    for (int k = 0; k < 4; ++k)
        if (skin.weights[k] != 0 && skin.joints[k] < palette.size())
            out += skin.weights[k] * glm::vec3(palette[skin.joints[k]] * glm::vec4(position, 1));
    return out;
}

const SkinnedMeshRenderer::Checked& SkinnedMeshRenderer::Check() const {
    const Mesh* m = mesh.get();
    // The result is reused until the mesh, its version or the bone count changes. Bone poses play
    // no part, since the boxes are in mesh space.
    if (checked_.mesh == m && m && checked_.version == m->Version() && checked_.boneCount == bones.size()) return checked_;
    // Stored as not drawable before the checks run, so a refused mesh is cached as well and its
    // error is logged once rather than at each call. An empty mesh is refused without an error.
    checked_ = {m, m ? m->Version() : 0, bones.size(), false, {}};
    if (!m || m->Vertices().empty()) return checked_;
    auto refuse = [&](const std::string& why) -> const Checked& {
        Log::Error(fmt::format("Skinned renderer on \"{}\": mesh \"{}\" {}; it is not drawn", GetObject().Name(), m->Name(), why));
        return checked_;
    };
    if (bones.size() > kMaxBones) return refuse(fmt::format("has {} bones, at most {}", bones.size(), kMaxBones));
    if (m->Skin().size() != m->Vertices().size())
        return refuse(fmt::format("has {} vertices and {} joint weights", m->Vertices().size(), m->Skin().size()));
    // Inside-out boxes: the first vertex sets both ends, and a bone that moves no vertex stays
    // recognisable by lo.x > hi.x.
    checked_.boneBounds.assign(bones.size(), {glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())});
    for (size_t v = 0; v < m->Vertices().size(); ++v) {
        const SkinWeights& skin = m->Skin()[v];
        for (int k = 0; k < 4; ++k) {
            if (skin.weights[k] == 0) continue;
            if (skin.joints[k] >= bones.size())
                return refuse(fmt::format("moves vertex {} with bone {} of {}", v, skin.joints[k], bones.size()));
            auto& [lo, hi] = checked_.boneBounds[skin.joints[k]];
            lo = glm::min(lo, m->Vertices()[v].position);
            hi = glm::max(hi, m->Vertices()[v].position);
        }
    }
    checked_.drawable = true;
    return checked_;
}

bool SkinnedMeshRenderer::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    const Checked& c = Check();
    if (!c.drawable) return false;
    // A vertex lies between the places its bones put it, so inside the union of each bone's moved box.
    const auto palette = BoneMatrices();
    min = glm::vec3(std::numeric_limits<float>::max());
    max = -min;
    for (size_t b = 0; b < c.boneBounds.size(); ++b) {
        const auto& [lo, hi] = c.boneBounds[b];
        if (lo.x > hi.x) continue;
        // The moved box's extent along each world axis is the absolute matrix times its half size.
        const glm::mat3 m(palette[b]);
        // With a quarter turn about z, a half size of (2, 1, 0) becomes (1, 2, 0); without the
        // absolute values, negative matrix entries would shrink the box.
        const glm::mat3 absolute(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
        const glm::vec3 centre = glm::vec3(palette[b] * glm::vec4((lo + hi) * 0.5f, 1));
        const glm::vec3 extent = absolute * ((hi - lo) * 0.5f);
        min = glm::min(min, centre - extent);
        max = glm::max(max, centre + extent);
    }
    return true;
}

}  // namespace pm
