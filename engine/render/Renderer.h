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

// An articulated figure: each vertex follows one bone (Vertex::bone indexes `bones`). Bind poses
// are the bones' world-to-local matrices at the moment the figure was bound.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr size_t kMaxBones = 32;
    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<Transform>> bones;
    std::vector<glm::mat4> bindPoses;
    // Takes the bones' current poses as the bind poses. Throws RenderError past kMaxBones.
    void BindCurrentPose();
    // Bone matrices for this frame (a destroyed bone keeps its bind pose).
    std::vector<glm::mat4> BoneMatrices() const;
    bool WorldBounds(glm::vec3& min, glm::vec3& max) const override;
};

}  // namespace pm
