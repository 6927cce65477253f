#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Component.h"

namespace pm {

enum class Space { Self, World };

// Position, rotation and scale of an object, relative to its parent. Y is up, Z forward, X right
// (left-handed); Euler angles are degrees applied about Z, then X, then Y; a positive heading turns
// from +Z toward +X.
class Transform final : public Component {
public:
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Moved();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) {
        localRotation_ = QuatFromEuler(degrees);
        Moved();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Moved();
    }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // The world scale, ignoring shear from rotated parents.
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    void Translate(glm::vec3 offset, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    // Turns so that forward points at `target` and up is as close to `up` as it can be.
    void LookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1)); }
    glm::vec3 InverseTransformPoint(glm::vec3 p) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1)); }
    glm::vec3 TransformDirection(glm::vec3 d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }

    Transform* Parent() const { return parent_; }
    // Re-parents; with keepWorldPose the world position, rotation and scale stay as they are.
    // A null parent makes the object a root of its scene. Refuses cycles.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t i) const { return *children_[i]; }
    Transform* Find(std::string_view childName) const;
    Transform& Root();

    // Changes whenever the world pose may have changed since it was last read (this transform's own
    // or an ancestor's move, a new parent): a reader that kept it knows an unchanged one is unmoved.
    uint32_t PoseVersion() const {
        Refresh();  // read while fresh: the next move marks it stale and counts
        return version_;
    }

    static glm::quat QuatFromEuler(glm::vec3 degrees);
    static glm::vec3 EulerFromQuat(glm::quat q);

private:
    friend class Engine;
    // The world matrix and rotation are kept until this transform or one above it moves. A stale
    // transform's whole subtree is stale, so marking stops at the first one already marked.
    void Moved();
    void Refresh() const;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable bool stale_ = true;
    uint32_t version_ = 0;
};

}  // namespace pm
