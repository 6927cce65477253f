/*
 * Keeps a figure's joints in one flat list and turns them into scene objects, renderer bones and
 * skin weights. AddJoint accepts a parent only if it is already in the list, so CreateJoints can
 * work in one forward pass and BindMatrix can recurse up to a root without meeting a cycle. The
 * joint index ties the steps together: CreateJoints returns transforms in that order, Bind expects
 * them in it, and SkinBuilder stores it in each vertex.
 */
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace pm::anim {

namespace {
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A quaternion of almost no length is refused along with non-finite ones, because AddJoint
// normalizes it and would divide by that length.
bool Finite(glm::quat q) { return Finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w) && glm::length(q) > 1e-6f; }
}  // namespace

int Skeleton::AddJoint(std::string name, int parent, glm::vec3 localPosition, glm::quat localRotation) {
    if (name.empty()) throw std::invalid_argument(fmt::format("Skeleton: joint {} has no name", joints_.size()));
    if (Find(name) >= 0) throw std::invalid_argument(fmt::format("Skeleton: a second joint named \"{}\"", name));
    // With two joints stored, -1, 0 and 1 are accepted; 2 would be the new joint itself.
    if (parent < -1 || parent >= static_cast<int>(joints_.size()))
        throw std::invalid_argument(fmt::format("Skeleton: joint \"{}\" hangs below joint {}, which is not an earlier joint", name, parent));
    if (!Finite(localPosition) || !Finite(localRotation))
        throw std::invalid_argument(fmt::format("Skeleton: joint \"{}\" has a bind pose that is not finite", name));
    joints_.push_back({std::move(name), parent, localPosition, glm::normalize(localRotation)});
    return static_cast<int>(joints_.size()) - 1;
}

int Skeleton::Find(std::string_view name) const {
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].name == name) return static_cast<int>(i);
    return -1;
}

const Skeleton::Joint& Skeleton::At(int joint) const {
    if (joint < 0 || joint >= static_cast<int>(joints_.size()))
        throw std::invalid_argument(fmt::format("Skeleton: no joint {} (it has {})", joint, joints_.size()));
    return joints_[static_cast<size_t>(joint)];
}

std::string Skeleton::Path(int joint) const {
    std::string path = At(joint).name;
    // Walks up from the joint and puts each parent's name in front, so "ShinL" becomes
    // "ThighL/ShinL", then "Hips/ThighL/ShinL".
    for (int p = joints_[static_cast<size_t>(joint)].parent; p >= 0; p = joints_[static_cast<size_t>(p)].parent)
        path = joints_[static_cast<size_t>(p)].name + "/" + path;
    return path;
}

glm::mat4 Skeleton::BindMatrix(int joint) const {
    const Joint& j = At(joint);
    // Rotation applies first and translation second, so the joint turns about its own origin and
    // not about its parent's.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), j.position) * glm::mat4_cast(j.rotation);
    // Each parent multiplies from the left. With unrotated joints at (0, 0.9, 0), (-0.1, 0, 0) and
    // (0, -0.42, 0), the last one's origin lands at (-0.1, 0.48, 0).
    return j.parent < 0 ? local : BindMatrix(j.parent) * local;
}

std::vector<Transform*> Skeleton::CreateJoints(Engine& engine, Transform& figure) const {
    std::vector<Transform*> made;
    made.reserve(joints_.size());
    for (const Joint& j : joints_) {
        // The parent's entry in `made` is already there, since a parent's index is lower than its
        // child's.
        Transform& t = engine.CreateObject(j.name, j.parent < 0 ? &figure : made[static_cast<size_t>(j.parent)]).GetTransform();
        t.SetLocalPosition(j.position);
        t.SetLocalRotation(j.rotation);
        made.push_back(&t);
    }
    return made;
}

void Skeleton::Bind(SkinnedMeshRenderer& renderer, const std::vector<Transform*>& joints) const {
    if (joints.size() != joints_.size())
        throw std::invalid_argument(fmt::format("Skeleton: {} joints given for a skeleton of {}", joints.size(), joints_.size()));
    if (joints.size() > SkinnedMeshRenderer::kMaxBones)
        throw std::invalid_argument(
            fmt::format("Skeleton: {} joints, more than a skinned renderer takes ({})", joints.size(), SkinnedMeshRenderer::kMaxBones));
    // The whole hierarchy is checked before the renderer is written to, so a throw here leaves its
    // bones and bind poses as they were. A parent's entry has passed the null check by the time a
    // child is compared with it.
    for (size_t i = 0; i < joints.size(); ++i) {
        const int parent = joints_[i].parent;
        const Transform* expected = parent < 0 ? &renderer.GetTransform() : joints[static_cast<size_t>(parent)];
        if (!joints[i] || joints[i]->Parent() != expected)
            throw std::invalid_argument(fmt::format("Skeleton: joint \"{}\" is not where the skeleton puts it below the renderer's object \"{}\"",
                                                    joints_[i].name, renderer.GetObject().Name()));
    }
    renderer.bones.assign(joints.begin(), joints.end());
    // Entry i of the bind poses belongs to bone i. The inverse takes a vertex from the figure's
    // space into the joint's, so a joint still in its bind pose leaves the vertex where it was
    // built.
    renderer.bindPoses.clear();
    for (size_t i = 0; i < joints.size(); ++i) renderer.bindPoses.push_back(glm::inverse(BindMatrix(static_cast<int>(i))));
}

// The skeleton is held by reference and must outlive the builder. Build hands out this same mesh
// and not a copy, so a later Add changes a mesh already handed out.
SkinBuilder::SkinBuilder(const Skeleton& skeleton, std::string meshName)
    : skeleton_(skeleton), mesh_(std::make_shared<pm::Mesh>(std::move(meshName))) {}

SkinBuilder& SkinBuilder::Add(const pm::Mesh& part, int joint, const glm::mat4& placement, size_t submesh) {
    // The part goes from its own space to the joint's by `placement`, then to the figure's by the
    // bind matrix; the order of the product matters.
    const glm::mat4 toFigure = skeleton_.BindMatrix(joint) * placement;  // throws for an unknown joint
    return Add(part, toFigure, [joint](glm::vec3) { return std::vector<std::pair<int, float>>{{joint, 1.0f}}; }, submesh);
}

SkinBuilder& SkinBuilder::Add(const pm::Mesh& part, const glm::mat4& placement, const WeightsAt& weights, size_t submesh) {
    // The vertex count before appending is where this part's weights will start in the mesh's
    // skin.
    const size_t first = mesh_->Vertices().size();
    // Weights are gathered here before the mesh is touched, so a vertex with bad weights throws
    // without leaving half a part behind.
    std::vector<SkinWeights> skin;
    skin.reserve(part.Vertices().size());
    for (const Vertex& v : part.Vertices()) {
        const glm::vec3 at = glm::vec3(placement * glm::vec4(v.position, 1));
        auto given = weights(at);
        for (const auto& [joint, weight] : given) {
            // The cap of 256 is there because the index is stored in a uint8_t below; joint 256
            // would wrap to 0.
            if (joint < 0 || joint >= static_cast<int>(std::min<size_t>(skeleton_.Size(), 256)))
                throw std::invalid_argument(fmt::format("Skin \"{}\": a vertex weighted to joint {}, which the skeleton lacks", mesh_->Name(), joint));
            if (!std::isfinite(weight) || weight < 0)
                throw std::invalid_argument(fmt::format("Skin \"{}\": a weight of {} for joint \"{}\"", mesh_->Name(), weight,
                                                        skeleton_.Joints()[static_cast<size_t>(joint)].name));
        }
        // Heaviest first, so that the cut to four drops the lightest. A stable sort keeps the
        // callback's order among equal weights, which settles which of them is dropped.
        std::stable_sort(given.begin(), given.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        if (given.size() > 4) given.resize(4);
        float total = 0;
        for (const auto& g : given) total += g.second;
        // Catches an empty list as well as one holding only zeros, either of which would make the
        // division below 0 / 0 or leave the vertex unweighted.
        if (!(total > 0)) throw std::invalid_argument(fmt::format("Skin \"{}\": a vertex with no weight on any joint", mesh_->Name()));
        SkinWeights w;
        w.weights = glm::vec4(0.0f);
        // Weights 4, 3, 2, 1, 1 lose the last 1, total 10 and are stored as 0.4, 0.3, 0.2, 0.1.
        // With fewer than four, the remaining weights keep the zero set above.
        for (size_t k = 0; k < given.size(); ++k) {
            w.joints[static_cast<int>(k)] = static_cast<uint8_t>(given[k].first);
            w.weights[static_cast<int>(k)] = given[k].second / total;
        }
        skin.push_back(w);
    }
    mesh_->Append(part, placement, submesh);
    // Skin needs one entry per vertex before the copy. Copying from `first` relies on Append
    // placing the part's vertices at the end, in their own order.
    mesh_->Skin().resize(mesh_->Vertices().size());
    std::copy(skin.begin(), skin.end(), mesh_->Skin().begin() + static_cast<std::ptrdiff_t>(first));
    mesh_->Changed();
    return *this;
}

}  // namespace pm::anim
