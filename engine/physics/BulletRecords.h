#pragma once
// Inside engine/physics only: what the world keeps for each component, in Bullet's types. Packages
// and the game include the public headers, never this one.
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Transform.h"
#include "engine/physics/MeshGrid.h"
#include "engine/physics/PhysicsTypes.h"

namespace pm {
class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;
}  // namespace pm

namespace pm::detail {

inline btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat Glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
    btTransform Bt() const { return btTransform(detail::Bt(rotation), detail::Bt(position)); }
};

inline Pose WorldPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

// A transform's world pose as last read, with the transform's pose version then: while the version
// holds, the transform has not moved and is not read again.
struct SeenPose {
    Pose pose;
    uint32_t version = ~0u;

    void Read(const Transform& t) {
        version = t.PoseVersion();
        pose = WorldPose(t);
    }
    // A transform put back where it was is still there: its new version is kept.
    bool Still(const Transform& t) {
        const uint32_t now = t.PoseVersion();
        if (now == version) return true;
        if (!(WorldPose(t) == pose)) return false;
        version = now;
        return true;
    }
};

// What a collision object stands for (its user index; the user pointer is the record).
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodyRecord;

// A built shape and what it points into: mesh arrays, heights, internal-edge data.
struct ShapeData {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;
    std::unique_ptr<MeshGrid> meshGrid;  // a mesh's ray casts
    std::vector<float> heights;
    float heightMiddle = 0;  // the height at the field's frame (Bullet centres it on its bounds)
    // A convex hull's faces (outward normal, offset): rays hit the hull its points span exactly.
    std::vector<btVector4> hullPlanes;
};

struct ColliderRecord {
    Collider* collider = nullptr;  // null once the collider left: the record goes at the next flush
    PhysicsWorld* world = nullptr;
    uint64_t serial = 0;
    BodyRecord* owner = nullptr;  // the body it is a part of (solid) or rides on (trigger)
    bool trigger = false;
    bool shapeDirty = true;
    bool failed = false;  // its shape was refused: it stays out of the world until changed
    std::shared_ptr<const PhysicsMaterial> material;

    ShapeData data;
    btTransform shapeOffset = btTransform::getIdentity();  // the shape's pose in its object's frame (scaled)
    glm::vec3 scale{1.0f};

    // Standalone (static world and triggers): its own collision object.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    SeenPose lastPose;  // the transform pose the standalone object was placed at
    // A part of a body, or a trigger riding on one: its pose in the body's centre-of-mass frame.
    btTransform local = btTransform::getIdentity();

    btCollisionShape* Shape() const { return data.shape.get(); }
    // In the simulation: standalone in the world, or a part of a body in the world.
    bool Simulated() const;
};

struct BodyRecord {
    Rigidbody* body = nullptr;  // null once the body left
    PhysicsWorld* world = nullptr;
    uint64_t serial = 0;
    bool dirty = true;
    bool inWorld = false;
    int depth = 0;  // in the transform tree: poses are written parents first
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;  // the shape of a body without solid colliders
    std::vector<ColliderRecord*> parts;
    float sweepRadius = 0;  // of the sphere continuous collision sweeps: 0.4 of its bounds' least extent
    float leastDepth = 0;   // the most, over its parts, of a part's least depth in any direction

    SeenPose written;         // the transform's pose as read back after the last write
    Pose previous, current;   // the object's poses after the last two steps: drawing interpolates
    glm::vec3 savedLocalPosition{0.0f};
    glm::quat savedLocalRotation{1, 0, 0, 0};
    bool showing = false;     // an interpolated pose is in place for drawing
    btTransform good = btTransform::getIdentity();
    bool hasGood = false;
    btTransform sweepFrom = btTransform::getIdentity();  // its frame at the start of the step
    bool sweepFromSet = false;
    btVector3 linearBefore{0, 0, 0}, angularBefore{0, 0, 0};  // velocities at the start of the step
    Pose kinematicTarget;  // object pose a kinematic body moves to in the next step
    bool hasKinematicTarget = false;

    // The centre-of-mass frame for an object pose, and back.
    btTransform ComFrame(const Pose& object) const;
    Pose ObjectPose(const btTransform& comFrame) const;
};

inline bool ColliderRecord::Simulated() const {
    return collider && Shape() && !failed && (inWorld || (owner && !trigger && owner->inWorld));
}

struct JointRecord {
    Joint* joint = nullptr;
    PhysicsWorld* world = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;  // null: the world
    bool framesTaken = false;
    bool failed = false;
    btTransform frameA = btTransform::getIdentity();  // in A's object frame
    btTransform frameB = btTransform::getIdentity();  // in B's object frame, or the world's
};

}  // namespace pm::detail
