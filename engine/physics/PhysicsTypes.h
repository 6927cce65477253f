#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Handle.h"

namespace pm {

class Collider;
class Rigidbody;

// One bit per object layer (0..31). Queries and the layer collision rules take masks.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

// How AddForce and AddTorque read their amount:
//   Force           N (or N·m), over the next step: Δv = F / m · dt
//   Acceleration    m/s² (or rad/s²), over the next step, whatever the mass: Δv = a · dt
//   Impulse         N·s (or N·m·s), at once: Δv = J / m
//   VelocityChange  m/s (or rad/s), at once, whatever the mass: Δv = v
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// How the two materials of a contact combine; where the two ask for different rules, the later one
// in this list wins (Maximum over Multiply over Minimum over Average).
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

// A surface: the solver's friction and bounce at contacts, and what a tyre reads from a ray hit.
// Shared read-only between colliders.
struct PhysicsMaterial {
    std::string name = "Default";
    float friction = 0.6f;     // Coulomb coefficient, >= 0 (dirt about 1.0, snow 0.5, ice 0.2)
    float restitution = 0.0f;  // bounce, 0..1
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine restitutionCombine = MaterialCombine::Average;
};
// The material of colliders given none.
const std::shared_ptr<const PhysicsMaterial>& DefaultPhysicsMaterial();

// Which colliders a query sees.
struct QueryFilter {
    LayerMask layers = kAllLayers;
    bool hitTriggers = false;
    const Rigidbody* ignore = nullptr;  // skips this body's colliders (a wheel cast skips its own chassis)
};

// What a ray or shape cast hit. The pointers stay valid until that collider is destroyed.
struct RaycastHit {
    glm::vec3 point{0.0f};         // where the ray (or the cast shape) touches the surface
    glm::vec3 normal{0, 1, 0};     // the surface's normal there; smoothed on meshes given vertex normals
    float distance = 0;            // along the cast's direction from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, or null for the static world
    const PhysicsMaterial* material = nullptr;
    int triangleIndex = -1;        // on triangle meshes, the triangle hit
};

// The shape of a shape cast or overlap test, centred on the pose given with it.
struct CastShape {
    enum class Kind { Sphere, Box, Capsule };
    Kind kind = Kind::Sphere;
    glm::vec3 halfExtents{0.5f};  // Box
    float radius = 0.5f;          // Sphere, Capsule
    float height = 2.0f;          // Capsule: end to end along its local Y axis, caps included

    static CastShape Sphere(float radius) { return {Kind::Sphere, glm::vec3(radius), radius, 0}; }
    static CastShape Box(glm::vec3 halfExtents) { return {Kind::Box, halfExtents, 0, 0}; }
    static CastShape Capsule(float radius, float height) { return {Kind::Capsule, glm::vec3(radius), radius, height}; }
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0, 1, 0};  // points toward the collider receiving the event
    float separation = 0;       // negative while the two overlap
};

// A collision as one side sees it. `collider` and `rigidbody` are the other side's.
struct Collision {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;           // null when the other side is static
    std::vector<ContactPoint> contacts;  // empty for an exit
    glm::vec3 relativeVelocity{0.0f};    // the other side's velocity relative to this one, at the first contact
    glm::vec3 impulse{0.0f};             // total impulse of the step's contacts on this side (N·s)
};

// Axis locks of a rigid body, in world axes.
enum RigidbodyConstraints : uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezePositionZ = 1 << 2,
    kFreezeRotationX = 1 << 3,
    kFreezeRotationY = 1 << 4,
    kFreezeRotationZ = 1 << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

}  // namespace pm
