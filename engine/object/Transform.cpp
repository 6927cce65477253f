/*
 * Stores a pose relative to the parent and derives the world pose when it is asked for. Setters
 * write local values and call Moved, which marks the subtree stale; the next read of the world
 * matrix or rotation goes through Refresh, which brings the ancestors up to date first.
 * World-space setters convert through the parent, so the local values remain the only source.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/object/Engine.h"

namespace pm {

glm::quat Transform::QuatFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

glm::vec3 Transform::EulerFromQuat(glm::quat q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would give NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put all of the turn in Y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0) degrees[i] += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which this brings back to 0.
        if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
    }
    return degrees;
}

void Transform::Moved() {
    if (stale_) return;
    stale_ = true;
    ++version_;
    for (Transform* child : children_) child->Moved();
}

void Transform::Refresh() const {
    if (!stale_) return;
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1), localScale_);
    world_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
    worldRotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    stale_ = false;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    Refresh();
    return world_;
}

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

glm::quat Transform::Rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat world) {
    world = glm::normalize(world);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world;
    Moved();
}

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::Translate(glm::vec3 offset, Space space) {
    // TransformDirection only rotates, so a Self offset of 1 moves one world unit whatever the
    // scale.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat turn = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    const glm::vec3 direction = target - Position();
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 forward = glm::normalize(direction);
    // An up parallel to forward fixes no roll, so looking straight up with the default up uses Z
    // instead.
    glm::vec3 upAxis = glm::length(glm::cross(forward, up)) < 1e-6f ? glm::vec3(0, 0, 1) : up;
    SetRotation(glm::quatLookAtLH(forward, upAxis));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // a cycle: refused
    // The world pose has to be read before the parent changes, since it is computed through the
    // parent.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Transform* oldParent = parent_;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Moved();
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1);
        // The sign is put back after dividing by the absolute value: a world scale of 6 under a
        // parent scale of -2 gives -3. The floor prevents a division by zero. SetRotation has just
        // left this transform stale, so writing the scale needs no further Moved.
        localScale_ = scale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
    }
    GetEngine().OnReparented(GetObject(), oldParent);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->GetObject().Name() == childName) return child;
    return nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace pm
