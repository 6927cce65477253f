#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pm {
class Engine;
class Mesh;
class SkinnedMeshRenderer;
class Transform;
}  // namespace pm

namespace pm::anim {

// The joints of a figure, built in code: each has a name, a parent (an earlier joint, or none for a
// root joint) and its bind pose relative to that parent. CreateJoints makes one object per joint below
// the figure's object; clips and inverse-kinematics limbs name joints by their Path from there, and
// ragdoll bodies or attachments go on the joint objects.
//
//   Skeleton s;
//   const int hips = s.AddJoint("Hips", -1, {0, 0.9f, 0});
//   const int thigh = s.AddJoint("ThighL", hips, {-0.1f, 0, 0});
//   const int shin = s.AddJoint("ShinL", thigh, {0, -0.42f, 0});
//   auto joints = s.CreateJoints(engine, figure.GetTransform());   // "Hips/ThighL/ShinL" ...
class Skeleton {
public:
    struct Joint {
        std::string name;
        int parent = -1;
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };

    // Returns the new joint's index. Throws std::invalid_argument naming the joint for an empty or
    // repeated name, a parent that is not an earlier joint, or a pose that is not finite.
    int AddJoint(std::string name, int parent, glm::vec3 localPosition, glm::quat localRotation = {1, 0, 0, 0});

    size_t Size() const { return joints_.size(); }
    const std::vector<Joint>& Joints() const { return joints_; }
    // The index of a joint, or -1.
    int Find(std::string_view name) const;
    // The names from the root joint down to this one, joined by '/': what tracks and limbs name it by.
    std::string Path(int joint) const;
    // The joint's pose in the figure's space (the object the joints hang below), in the bind pose.
    glm::mat4 BindMatrix(int joint) const;

    // One object per joint below `figure`, in the bind pose; their transforms in joint order.
    std::vector<Transform*> CreateJoints(Engine& engine, Transform& figure) const;
    // Gives a skinned renderer on the figure's object these joints as bones, with the bind pose's
    // matrices. Throws std::invalid_argument when the count differs or the joints hang elsewhere.
    void Bind(SkinnedMeshRenderer& renderer, const std::vector<Transform*>& joints) const;

private:
    const Joint& At(int joint) const;
    std::vector<Joint> joints_;
};

// A skinned mesh made of parts (boxes, capsules: any mesh) set on a skeleton in its bind pose. Its
// vertices are in the figure's space.
class SkinBuilder {
public:
    SkinBuilder(const Skeleton& skeleton, std::string meshName);

    // A part that moves with one joint: `placement` puts it in the joint's space.
    SkinBuilder& Add(const pm::Mesh& part, int joint, const glm::mat4& placement = glm::mat4(1.0f), size_t submesh = 0);
    // A part whose vertices blend between joints: `placement` puts it in the figure's space, and
    // `weights` gives each vertex there its joints and weights. The four heaviest count, scaled to a
    // sum of 1. Throws std::invalid_argument for an unknown joint, a weight below 0 or not finite, or
    // none above 0.
    using WeightsAt = std::function<std::vector<std::pair<int, float>>(glm::vec3 figurePosition)>;
    SkinBuilder& Add(const pm::Mesh& part, const glm::mat4& placement, const WeightsAt& weights, size_t submesh = 0);

    // The mesh of the parts added so far.
    std::shared_ptr<pm::Mesh> Build() const { return mesh_; }

private:
    const Skeleton& skeleton_;
    std::shared_ptr<pm::Mesh> mesh_;
};

}  // namespace pm::anim
