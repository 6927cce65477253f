#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace pm {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

// A body the physics world moves: its colliders are those on its object and on children that have
// no rigid body of their own. Settings and velocities may be given before the body joins the world
// (while a scene is built); forces and velocity changes are applied from FixedUpdate, which runs
// before each fixed step. Bad values (not finite, a mass <= 0) are refused with one error line naming
// the object, and change nothing.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float kg);
    // The centre of mass in the object's local space; (0, 0, 0) unless set.
    glm::vec3 CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(glm::vec3 local);
    glm::vec3 WorldCenterOfMass() const;
    // Diagonal inertia about the centre of mass (kg·m²), in the object's axes; (0, 0, 0) works it out
    // from the colliders' bounds and the mass.
    glm::vec3 InertiaTensor() const { return inertia_; }
    void SetInertiaTensor(glm::vec3 diagonal);

    // Linear and angular drag in 1/s, PhysX's meaning: each step the velocity is divided by
    // (1 + drag · dt). Quadratic air drag (-k|v|v) is a force for the vehicle model to apply.
    float Drag() const { return drag_; }
    void SetDrag(float perSecond);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);

    // A kinematic body is moved by MovePosition / MoveRotation (or its transform), pushes dynamic
    // bodies and is not pushed; its velocity follows its moves.
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Drawing between two physics steps shows the pose interpolated between them (on by default).
    bool Interpolate() const { return interpolate_; }
    void SetInterpolate(bool interpolate) { interpolate_ = interpolate; }
    // Continuous collision: a fast body does not pass through thin colliders, solid or trigger.
    bool ContinuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool on);
    uint8_t Constraints() const { return constraints_; }
    void SetConstraints(uint8_t rigidbodyConstraints);

    // The pose of the last physics step (the object's origin; its transform shows the same outside
    // drawing).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Teleports, at once: Position(), queries and the drawn pose have the new pose before the next
    // step; no velocity comes of it.
    void SetPosition(glm::vec3 world);
    void SetRotation(glm::quat world);
    // Kinematic bodies: reach this pose by the end of the next step, with the velocity that takes.
    void MovePosition(glm::vec3 world);
    void MoveRotation(glm::quat world);

    glm::vec3 Velocity() const;  // m/s, of the centre of mass
    void SetVelocity(glm::vec3 metresPerSecond);
    glm::vec3 AngularVelocity() const;  // rad/s, world axes
    void SetAngularVelocity(glm::vec3 radiansPerSecond);
    // The velocity of a point fixed to the body (a tyre's contact patch).
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // A body at rest sleeps after two seconds below both thresholds (m/s, rad/s); any force,
    // velocity or contact with a moving body wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    void SetSleepThresholds(float linear, float angular);

    // The world it is in, or null while it is not part of one.
    PhysicsWorld* World() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class PhysicsWorld;
    bool Refuse(const char* what, glm::vec3 value) const;
    bool Refuse(const char* what, float value) const;
    void SettingsChanged(bool rebuild);
    void ReplayPending();

    float mass_ = 1.0f;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 inertia_{0.0f};
    float drag_ = 0.0f, angularDrag_ = 0.05f;
    bool kinematic_ = false, useGravity_ = true, interpolate_ = true, continuous_ = false;
    uint8_t constraints_ = kFreezeNone;
    float sleepLinear_ = 0.8f, sleepAngular_ = 1.0f;
    // Before the body is in the world: what it starts with.
    glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f};
    struct Push {
        bool torque;
        glm::vec3 amount, point;
        ForceMode mode;
    };
    std::vector<Push> pending_;
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace pm
