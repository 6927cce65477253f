#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace pm {

class RenderSystem;
class Transform;

// Something drawn with a list of material slots. Shared materials are shared with other renderers
// (a change shows on all of them); GetMaterial/GetMaterials give this renderer its own copies on
// first call, so a change shows on this renderer only.
class Renderer : public Behaviour {
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copies (made once, then kept).
    Material& GetMaterial();
    const std::vector<std::shared_ptr<Material>>& GetMaterials();

    bool castShadows = true;
    int sortingOrder = 0;  // transparent things draw in increasing order, then back to front

    // World-space bounds, for culling and sorting.
    virtual bool WorldBounds(glm::vec3& min, glm::vec3& max) const = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    RenderSystem* system_ = nullptr;
};

// A mesh drawn at its object's transform: submesh i with material slot i.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    std::shared_ptr<Mesh> mesh;
    bool WorldBounds(glm::vec3& min, glm::vec3& max) const override;
};

// An articulated figure: each vertex follows up to four bones (Mesh::Skin indexes `bones`). The mesh
// is in this renderer's object's space; bindPoses[i] takes it to bone i's space in the bind pose
// (anim::Skeleton::Bind sets both lists). A mesh without joint weights, or one naming a bone past the
// list, is not drawn (one error line).
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr size_t kMaxBones = 32;  // the joint palette's uniforms
    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<Transform>> bones;
    std::vector<glm::mat4> bindPoses;
    // Takes the bones' current poses as the bind poses. Throws RenderError past kMaxBones.
    void BindCurrentPose();
    // The joint palette for this frame: mesh space to world, per bone (a destroyed bone stays where
    // the bind pose put it on this object).
    std::vector<glm::mat4> BoneMatrices() const;
    // Where the palette puts a vertex of the mesh: what the shader computes.
    static glm::vec3 SkinPoint(const std::vector<glm::mat4>& palette, const SkinWeights& skin, glm::vec3 position);
    bool WorldBounds(glm::vec3& min, glm::vec3& max) const override;

private:
    // The mesh checked against the bones: the bounds, in mesh space, of the vertices each bone moves.
    struct Checked {
        const Mesh* mesh = nullptr;
        uint64_t version = 0;
        size_t boneCount = 0;
        bool drawable = false;
        std::vector<std::pair<glm::vec3, glm::vec3>> boneBounds;
    };
    const Checked& Check() const;
    mutable Checked checked_;
};

}  // namespace pm
