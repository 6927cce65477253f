/*
 * Connects collider components to the physics world through a record that exists while the
 * collider is enabled and a physics system was found. Setters check their input where a rule
 * applies, log and keep the old value on refusal, and otherwise store the new one. Changes to the
 * shape only flag the record and its world as dirty; nothing is rebuilt here.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm {

// Covers a collider destroyed while still registered; OnDisabled clears the pointer, so a record
// is not removed twice.
Collider::~Collider() {
    if (record_) record_->world->impl_->Remove(record_);
}

void Collider::OnEnabled() {
    auto* physics = GetEngine().FindService<PhysicsSystem>();
    if (!physics) {
        // The record stays null from here on, which the other methods accept: setters still store
        // their values.
        Log::Error(fmt::format("Collider on \"{}\" is not simulated: the engine has no physics system.", GetObject().Name()));
        return;
    }
    record_ = physics->WorldOf(GetObject()).impl_->Add(*this);
}

void Collider::OnDisabled() {
    if (!record_) return;
    record_->world->impl_->Remove(record_);
    record_ = nullptr;
}

PhysicsWorld* Collider::World() const { return record_ ? record_->world : nullptr; }

Rigidbody* Collider::AttachedRigidbody() const {
    if (record_) {
        // Flushed first because the owner may not yet reflect pending changes. A trigger riding on
        // a body has an owner too, so it also reports that body.
        record_->world->impl_->Flush();
        return record_->owner ? record_->owner->body : nullptr;
    }
    return nullptr;
}

void Collider::ShapeChanged() {
    // Without a record the new value simply waits in its field until the collider is enabled.
    if (!record_) return;
    record_->shapeDirty = true;
    record_->world->impl_->MarkDirty();
}

bool Collider::RefuseSize(const char* what, float value) const {
    // True means refused, so callers return at once. Zero, negative, infinite and NaN values all
    // end up there.
    if (std::isfinite(value) && value > 0) return false;
    Log::Error(fmt::format("Collider on \"{}\": {} {} refused: it must be above zero and finite.", GetObject().Name(), what, value));
    return true;
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    // Being a trigger decides whether the collider is a solid part of a body, so the change takes
    // the same path as a new shape.
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(glm::vec3 local) {
    if (!detail::Finite(local)) {
        Log::Error(fmt::format("Collider on \"{}\": centre refused: it must be finite.", GetObject().Name()));
        return;
    }
    center_ = local;
    ShapeChanged();
}

// Null is accepted and selects the default material. The checks run before the assignment, so a
// refused material leaves the previous one in place.
void Collider::SetMaterial(std::shared_ptr<const PhysicsMaterial> material) {
    if (material && (!std::isfinite(material->friction) || material->friction < 0 || !std::isfinite(material->restitution) ||
                     material->restitution < 0 || material->restitution > 1)) {
        Log::Error(fmt::format("Collider on \"{}\": material \"{}\" refused: friction must be finite and >= 0, "
                               "restitution within 0..1.",
                               GetObject().Name(), material->name));
        return;
    }
    material_ = std::move(material);
}

// One material covers the whole collider, so the index is ignored. The result is a reference into
// a shared material and lasts only while something still holds that material.
const PhysicsMaterial& Collider::MaterialAt(int) const { return material_ ? *material_ : *DefaultPhysicsMaterial(); }

void BoxCollider::SetSize(glm::vec3 size) {
    // Checks stop at the first bad axis: (1, 0, 2) logs size y and leaves all three old values.
    if (RefuseSize("size x", size.x) || RefuseSize("size y", size.y) || RefuseSize("size z", size.z)) return;
    size_ = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (RefuseSize("radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (RefuseSize("radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (RefuseSize("height", height)) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error(fmt::format("Collider on \"{}\": capsule direction {} refused: it is 0 (X), 1 (Y) or 2 (Z).", GetObject().Name(), axis));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void ConvexHullCollider::SetPoints(std::vector<glm::vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void TriangleMeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices, std::vector<glm::vec3> normals) {
    // All the arrays are replaced before the single ShapeChanged, so the shape is never marked
    // dirty with new vertices beside old indices.
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    normals_ = std::move(normals);
    ShapeChanged();
}

void TriangleMeshCollider::SetTriangleMaterials(std::vector<std::shared_ptr<const PhysicsMaterial>> materials,
                                                std::vector<uint16_t> triangleMaterials) {
    // The whole list is checked before anything is stored, so one bad entry keeps the old
    // materials and ids together. Ids are not compared with the list here; MaterialAt does that on
    // each lookup.
    for (const auto& m : materials)
        if (!m || !std::isfinite(m->friction) || m->friction < 0 || !std::isfinite(m->restitution) || m->restitution < 0 ||
            m->restitution > 1) {
            Log::Error(fmt::format("Collider on \"{}\": triangle materials refused: each must be given, with friction "
                                   "finite and >= 0 and restitution within 0..1.",
                                   GetObject().Name()));
            return;
        }
    materials_ = std::move(materials);
    triangleMaterials_ = std::move(triangleMaterials);
}

const PhysicsMaterial& TriangleMeshCollider::MaterialAt(int triangleIndex) const {
    if (triangleIndex >= 0 && static_cast<size_t>(triangleIndex) < triangleMaterials_.size()) {
        // With two materials and ids {0, 1, 5}, triangle 1 gets the second material. Triangle 2
        // has an id past the list and triangle 3 has none, so both fall back to the collider's own
        // material.
        const size_t id = triangleMaterials_[static_cast<size_t>(triangleIndex)];
        if (id < materials_.size()) return *materials_[id];
    }
    return Collider::MaterialAt(triangleIndex);
}

void HeightFieldCollider::SetHeights(int columns, int rows, std::vector<float> heights, glm::vec2 cellSize) {
    columns_ = columns;
    rows_ = rows;
    heights_ = std::move(heights);
    cellSize_ = cellSize;
    ShapeChanged();
}

}  // namespace pm
