#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace pm {

class Behaviour;
class Collider;
class Joint;
class Rigidbody;
class Scene;
// The physics of one scene (PhysicsSystem makes one per scene): bodies, colliders and joints of its
// objects, stepped once per fixed step of the engine. After each step the bodies' poses are written
// to their transforms and the step's contacts are delivered to the behaviours of both sides
// (triggers need a rigid body on at least one side; collisions a dynamic one). A body that leaves the
// world's bounds, passes 1,000 km/h or ends up with a pose that is not finite is put back at rest at
// its last good pose, with one error line.
class PhysicsWorld {
public:
    static constexpr float kMaxSpeed = 1000.0f / 3.6f;  // m/s

    explicit PhysicsWorld(uint64_t sceneId);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    uint64_t SceneId() const { return sceneId_; }
    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(glm::vec3 metresPerSecondSquared);
    // A body whose centre leaves this box is put back. Default: 10 km each way from the origin.
    void SetBounds(glm::vec3 min, glm::vec3 max);
    // Colliders on these two layers do not collide (nor trigger) once set; pairs already touching
    // keep going until they part.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool LayerCollisionIgnored(int layerA, int layerB) const;

    // The nearest hit along a ray from `origin` in `direction` (any length) within `maxDistance`.
    // A direction that is zero or not finite, or a distance that is negative or NaN, is refused with
    // an error line (no hit). An infinite distance reaches the world's bounds.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit, const QueryFilter& filter = {});
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       const QueryFilter& filter = {});
    // Sweeps a shape from `origin` along `direction`; colliders it overlaps at the start are not hit.
    bool ShapeCast(const CastShape& shape, glm::vec3 origin, glm::quat rotation, glm::vec3 direction, float maxDistance,
                   RaycastHit& hit, const QueryFilter& filter = {});
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, RaycastHit& hit,
                    const QueryFilter& filter = {}) {
        return ShapeCast(CastShape::Sphere(radius), origin, glm::quat(1, 0, 0, 0), direction, maxDistance, hit, filter);
    }
    // The colliders that overlap a shape at a pose, in the order they joined the world.
    std::vector<Collider*> Overlap(const CastShape& shape, glm::vec3 position, glm::quat rotation,
                                   const QueryFilter& filter = {});

    // One fixed step of `dt` seconds: flushes what joined or changed, steps, checks and writes the
    // poses, and collects the contacts. DispatchContacts delivers them.
    void Step(float dt);
    void DispatchContacts();
    // Bodies, colliders and joints whose object moved to another scene (kept across loads) leave for
    // that scene's world.
    void HandOverStrays();
    // Drawing: interpolated poses in place (fraction 0..1 of the step since the last one), then back.
    void ShowInterpolatedPoses(float fraction);
    void RestoreStepPoses();
    // Wireframes of the colliders and joints and the contact points, as world-space line pairs.
    struct DebugLine {
        glm::vec3 from, to, color;
    };
    std::vector<DebugLine> DebugLines();

    // A hash over every body's position, rotation, velocity and angular velocity (their exact bits),
    // in the order the bodies joined: same commands in a fresh world give the same value.
    uint64_t Checksum();
    int64_t StepCount() const { return steps_; }
    size_t BodyCount() const;
    size_t ColliderCount() const;
    bool Empty() const;

    struct Impl;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend struct Impl;
    static void DeliverTrigger(Behaviour& receiver, int kind, Collider& other);
    static void DeliverCollision(Behaviour& receiver, int kind, const Collision& collision);
    bool Refuse(const char* what, glm::vec3 value) const;

    uint64_t sceneId_;
    glm::vec3 gravity_{0, -9.81f, 0};
    int64_t steps_ = 0;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pm
