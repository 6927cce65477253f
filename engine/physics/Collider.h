#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace pm {

class PhysicsWorld;
namespace detail {
struct ColliderRecord;
}

// A shape in the physics world, sized in its object's local space (the object's scale applies).
// With a rigid body on its object or a parent it moves with that body; without one it is part of the
// static world. A trigger reports what enters, stays in and leaves it, and stops nothing. Disabling
// the collider (or its object) takes it out of the world; its contacts end without exit events.
// Bad sizes and degenerate meshes are refused with an error line naming the object.
class Collider : public Behaviour {
public:
    enum class Kind { Box, Sphere, Capsule, ConvexHull, TriangleMesh, HeightField };
    ~Collider() override;

    Kind GetKind() const { return kind_; }
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape's centre (box, sphere, capsule) in the object's local space.
    glm::vec3 Center() const { return center_; }
    void SetCenter(glm::vec3 local);
    const std::shared_ptr<const PhysicsMaterial>& Material() const { return material_; }
    // Null: the default material.
    void SetMaterial(std::shared_ptr<const PhysicsMaterial> material);
    // The material at a triangle of a mesh (the collider's own elsewhere).
    virtual const PhysicsMaterial& MaterialAt(int triangleIndex) const;

    // The rigid body it moves with, or null in the static world.
    Rigidbody* AttachedRigidbody() const;
    PhysicsWorld* World() const;

protected:
    explicit Collider(Kind kind) : kind_(kind) {}
    void OnEnabled() override;
    void OnDisabled() override;
    // Subclasses call this after changing their shape.
    void ShapeChanged();
    bool RefuseSize(const char* what, float value) const;

private:
    friend class PhysicsWorld;
    Kind kind_;
    bool trigger_ = false;
    glm::vec3 center_{0.0f};
    std::shared_ptr<const PhysicsMaterial> material_;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    explicit BoxCollider(glm::vec3 size) : BoxCollider() { size_ = size; }
    // Full edge lengths.
    glm::vec3 Size() const { return size_; }
    void SetSize(glm::vec3 size);

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    explicit SphereCollider(float radius) : SphereCollider() { radius_ = radius; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    CapsuleCollider(float radius, float height, int direction = 1) : CapsuleCollider() {
        radius_ = radius;
        height_ = height;
        direction_ = direction;
    }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included; never less than the diameter.
    float Height() const { return height_; }
    void SetHeight(float height);
    // The local axis it lies along: 0 X, 1 Y, 2 Z.
    int Direction() const { return direction_; }
    void SetDirection(int axis);

private:
    float radius_ = 0.5f, height_ = 2.0f;
    int direction_ = 1;
};

// The convex hull of points in the object's local space (at least four, not all in one plane).
class ConvexHullCollider final : public Collider {
public:
    ConvexHullCollider() : Collider(Kind::ConvexHull) {}
    explicit ConvexHullCollider(std::vector<glm::vec3> points) : ConvexHullCollider() { points_ = std::move(points); }
    const std::vector<glm::vec3>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec3> points);

private:
    std::vector<glm::vec3> points_;
};

// Triangles in the object's local space, for the static world (roads, terrain, barriers): it cannot
// move with a rigid body. Optional vertex normals smooth the normals that ray casts report (a
// wheel rolling over the edges of a road); optional material ids give triangles their own surface.
class TriangleMeshCollider final : public Collider {
public:
    TriangleMeshCollider() : Collider(Kind::TriangleMesh) {}
    TriangleMeshCollider(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices) : TriangleMeshCollider() {
        vertices_ = std::move(vertices);
        indices_ = std::move(indices);
    }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }  // three per triangle
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices, std::vector<glm::vec3> normals = {});
    // Triangle i has surface materials[triangleMaterials[i]]; triangles past the list, or with an id
    // past the materials, have the collider's own.
    void SetTriangleMaterials(std::vector<std::shared_ptr<const PhysicsMaterial>> materials,
                              std::vector<uint16_t> triangleMaterials);
    const PhysicsMaterial& MaterialAt(int triangleIndex) const override;

private:
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<glm::vec3> normals_;
    std::vector<std::shared_ptr<const PhysicsMaterial>> materials_;
    std::vector<uint16_t> triangleMaterials_;
};

// A grid of heights over the object's local X-Z plane, from its origin toward +X and +Z: height of
// column x, row z at heights[z * columns + x]. Static world only.
class HeightFieldCollider final : public Collider {
public:
    HeightFieldCollider() : Collider(Kind::HeightField) {}
    HeightFieldCollider(int columns, int rows, std::vector<float> heights, glm::vec2 cellSize) : HeightFieldCollider() {
        columns_ = columns;
        rows_ = rows;
        heights_ = std::move(heights);
        cellSize_ = cellSize;
    }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    const std::vector<float>& Heights() const { return heights_; }
    glm::vec2 CellSize() const { return cellSize_; }  // metres between columns (x) and rows (y: along Z)
    void SetHeights(int columns, int rows, std::vector<float> heights, glm::vec2 cellSize);

private:
    int columns_ = 0, rows_ = 0;
    std::vector<float> heights_;
    glm::vec2 cellSize_{1.0f};
};

}  // namespace pm
