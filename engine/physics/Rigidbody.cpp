/*
 * Puts one simulated body in game code's hands: the setters check a value and keep it in the
 * component, and record_ leads to the Bullet body behind it. The record comes from the physics
 * world in OnEnabled and goes back in OnDisabled, and its inWorld flag decides which side answers.
 * While it is set, poses and velocities are read from Bullet and forces go straight to it; before
 * that, reads come from the stored members and the transform, and forces wait in pending_ for
 * ReplayPending. Settings that shape the body are marked for a rebuild, while gravity and sleep
 * thresholds reach the live body at once.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/platform/Log.h"

namespace pm {

using detail::Bt;
using detail::Finite;
using detail::Glm;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    // A component destroyed while it still has a record must take it out of the world, or the
    // world would keep a record for a body that is gone.
    if (record_) record_->world->impl_->Remove(record_);
}

void Rigidbody::OnEnabled() {
    auto* physics = GetEngine().FindService<PhysicsSystem>();
    if (!physics) {
        Log::Error(fmt::format("Rigidbody on \"{}\" is not simulated: the engine has no physics system.", GetObject().Name()));
        return;
    }
    // The world owns the record through its list of bodies; record_ only borrows it, until Remove.
    record_ = physics->WorldOf(GetObject()).impl_->Add(*this);
}

void Rigidbody::OnDisabled() {
    if (!record_) return;
    // What it had when it left is what it starts with when it comes back.
    if (record_->inWorld) {
        // Read before Remove below, since the record belongs to the world and must not be used
        // after it.
        velocity_ = Glm(record_->rb->getLinearVelocity());
        angularVelocity_ = Glm(record_->rb->getAngularVelocity());
    }
    record_->world->impl_->Remove(record_);
    record_ = nullptr;
}

PhysicsWorld* Rigidbody::World() const { return record_ ? record_->world : nullptr; }

// Returns true for a bad value, after logging it, so that a setter can leave with `if
// (Refuse(...)) return;` before it has changed anything.
bool Rigidbody::Refuse(const char* what, glm::vec3 v) const {
    if (Finite(v)) return false;
    Log::Error(fmt::format("Rigidbody \"{}\": {} refused ({}, {}, {}): it must be finite.", GetObject().Name(), what, v.x, v.y, v.z));
    return true;
}

bool Rigidbody::Refuse(const char* what, float v) const {
    if (Finite(v)) return false;
    Log::Error(fmt::format("Rigidbody \"{}\": {} refused ({}): it must be finite.", GetObject().Name(), what, v));
    return true;
}

// Changes nothing in Bullet itself: it flags this record and then its world, for the world to act
// on later. With no record there is nothing to flag, and the setting simply stays in the member.
void Rigidbody::SettingsChanged(bool rebuild) {
    if (!record_) return;
    if (rebuild) record_->dirty = true;
    record_->world->impl_->MarkDirty();
}

void Rigidbody::SetMass(float kg) {
    if (Refuse("mass", kg)) return;
    // Bullet takes a mass of zero to mean a static body, so zero cannot pass as a very light one.
    if (kg <= 0) {
        Log::Error(fmt::format("Rigidbody \"{}\": mass {} refused: it must be above zero.", GetObject().Name(), kg));
        return;
    }
    mass_ = kg;
    SettingsChanged(true);
}

void Rigidbody::SetCenterOfMass(glm::vec3 local) {
    if (Refuse("centre of mass", local)) return;
    centerOfMass_ = local;
    SettingsChanged(true);
}

// Bullet places a body by its centre of mass, so the live answer needs no offset. Outside the
// world the local centre goes through the transform: an unrotated, unscaled object at (10, 0, 0)
// with centre (0, 1, 0) gives (10, 1, 0).
glm::vec3 Rigidbody::WorldCenterOfMass() const {
    if (record_ && record_->inWorld) return Glm(record_->rb->getCenterOfMassPosition());
    return GetTransform().TransformPoint(centerOfMass_);
}

void Rigidbody::SetInertiaTensor(glm::vec3 diagonal) {
    if (Refuse("inertia tensor", diagonal)) return;
    // Zero must pass here, because (0, 0, 0) is how a caller asks for the inertia to be worked
    // out.
    if (diagonal.x < 0 || diagonal.y < 0 || diagonal.z < 0) {
        Log::Error(fmt::format("Rigidbody \"{}\": a negative inertia tensor refused.", GetObject().Name()));
        return;
    }
    inertia_ = diagonal;
    SettingsChanged(true);
}

void Rigidbody::SetDrag(float perSecond) {
    if (Refuse("drag", perSecond)) return;
    if (perSecond < 0) {
        Log::Error(fmt::format("Rigidbody \"{}\": drag {} refused: it must not be negative.", GetObject().Name(), perSecond));
        return;
    }
    // The body is rebuilt in Bullet on a change, which loses its contacts: a drag it has already
    // (set every frame by a behaviour) must change nothing.
    if (perSecond == drag_) return;
    drag_ = perSecond;
    SettingsChanged(true);
}

void Rigidbody::SetAngularDrag(float perSecond) {
    if (Refuse("angular drag", perSecond)) return;
    if (perSecond < 0) {
        Log::Error(fmt::format("Rigidbody \"{}\": angular drag {} refused: it must not be negative.", GetObject().Name(), perSecond));
        return;
    }
    // As in SetDrag, an unchanged value must not cost the body a rebuild and its contacts.
    if (perSecond == angularDrag_) return;
    angularDrag_ = perSecond;
    SettingsChanged(true);
}

// The flag counts at once for the methods here, such as MovePosition and AddForce, although the
// Bullet body is only marked for its rebuild.
void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    SettingsChanged(true);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (record_ && record_->inWorld) {
        record_->rb->setGravity(use ? Bt(record_->world->Gravity()) : btVector3(0, 0, 0));
        // A sleeping body is not integrated, so without this it would hang where it is after
        // gravity came back.
        record_->rb->activate(true);
    }
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuous_ = on;
    SettingsChanged(true);
}

void Rigidbody::SetConstraints(uint8_t constraints) {
    constraints_ = constraints;
    SettingsChanged(true);
}

void Rigidbody::SetSleepThresholds(float linear, float angular) {
    if (Refuse("sleep threshold", linear) || Refuse("sleep threshold", angular)) return;
    // Negative thresholds are raised to zero instead of refused. No speed is below zero, so a zero
    // threshold keeps Bullet from ever finding the body slow enough to sleep.
    sleepLinear_ = std::max(0.0f, linear);
    sleepAngular_ = std::max(0.0f, angular);
    if (record_ && record_->inWorld) record_->rb->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

// ---------------------------------------------------------------- pose

glm::vec3 Rigidbody::Position() const {
    // Bullet's transform sits at the centre of mass; ObjectPose turns it back into the pose of the
    // object's origin.
    if (record_ && record_->inWorld) return record_->ObjectPose(record_->rb->getWorldTransform()).position;
    return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    if (record_ && record_->inWorld) return Glm(record_->rb->getWorldTransform().getRotation());
    return GetTransform().Rotation();
}

void Rigidbody::SetPosition(glm::vec3 world) {
    if (Refuse("position", world)) return;
    // The transform goes first: Teleport is given only the record and takes the new pose from the
    // object.
    GetTransform().SetPosition(world);
    if (record_ && record_->inWorld) record_->world->impl_->Teleport(*record_);
}

void Rigidbody::SetRotation(glm::quat world) {
    // A quaternion of length zero describes no rotation and cannot be normalised; other lengths
    // are accepted and scaled to one below.
    if (!detail::Finite(world) || glm::length(world) == 0) {
        Log::Error(fmt::format("Rigidbody \"{}\": rotation refused: it must be finite and not zero.", GetObject().Name()));
        return;
    }
    GetTransform().SetRotation(glm::normalize(world));
    if (record_ && record_->inWorld) record_->world->impl_->Teleport(*record_);
}

// Only a kinematic body with a record gets a target to reach during the next step. A dynamic one,
// or one with no record, is teleported by SetPosition.
void Rigidbody::MovePosition(glm::vec3 world) {
    if (Refuse("move", world)) return;
    if (!kinematic_) {
        SetPosition(world);
        return;
    }
    if (!record_) return SetPosition(world);
    // Position and rotation share one target. The first call fills both from the current pose, so
    // MovePosition alone keeps the rotation, and a MoveRotation after it replaces only the
    // rotation.
    if (!record_->hasKinematicTarget) record_->kinematicTarget = {Position(), Rotation()};
    record_->kinematicTarget.position = world;
    record_->hasKinematicTarget = true;
}

void Rigidbody::MoveRotation(glm::quat world) {
    if (!detail::Finite(world) || glm::length(world) == 0) {
        Log::Error(fmt::format("Rigidbody \"{}\": rotation refused: it must be finite and not zero.", GetObject().Name()));
        return;
    }
    if (!kinematic_ || !record_) return SetRotation(world);
    if (!record_->hasKinematicTarget) record_->kinematicTarget = {Position(), Rotation()};
    record_->kinematicTarget.rotation = glm::normalize(world);
    record_->hasKinematicTarget = true;
}

// ---------------------------------------------------------------- velocities and forces

glm::vec3 Rigidbody::Velocity() const {
    return record_ && record_->inWorld ? Glm(record_->rb->getLinearVelocity()) : velocity_;
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return record_ && record_->inWorld ? Glm(record_->rb->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    if (Refuse("velocity", v)) return;
    if (kinematic_) {
        Log::Error(fmt::format("Rigidbody \"{}\": velocity refused: a kinematic body's velocity follows its moves.", GetObject().Name()));
        return;
    }
    if (record_ && record_->inWorld) {
        // Bullet's setter does not apply the linear factor, so frozen axes are masked here: with a
        // factor of (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5).
        record_->rb->setLinearVelocity(Bt(v) * record_->rb->getLinearFactor());
        record_->rb->activate(true);
    } else {
        velocity_ = v;
    }
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    if (Refuse("angular velocity", w)) return;
    if (kinematic_) {
        Log::Error(fmt::format("Rigidbody \"{}\": angular velocity refused: a kinematic body's velocity follows its moves.", GetObject().Name()));
        return;
    }
    if (record_ && record_->inWorld) {
        record_->rb->setAngularVelocity(Bt(w) * record_->rb->getAngularFactor());
        record_->rb->activate(true);
    } else {
        angularVelocity_ = w;
    }
}

// Both branches work out v + ω × r, with r from the centre of mass to the point in world axes. For
// v = (10, 0, 0), ω = (0, 2, 0) and r = (0, 0, 1) the result is (12, 0, 0).
glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 point) const {
    if (record_ && record_->inWorld) {
        const btRigidBody& rb = *record_->rb;
        return Glm(rb.getVelocityInLocalPoint(Bt(point) - rb.getCenterOfMassPosition()));
    }
    return velocity_ + glm::cross(angularVelocity_, point - WorldCenterOfMass());
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (Refuse("force", force)) return;
    // Pushing at the centre of mass leaves no lever arm, so the force turns nothing.
    AddForceAtPosition(force, WorldCenterOfMass(), mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode) {
    // A kinematic body ignores forces without a log line, unlike SetVelocity, which reports the
    // refusal.
    if (Refuse("force", force) || Refuse("force position", point) || kinematic_) return;
    const glm::vec3 arm = point - WorldCenterOfMass();
    if (!record_ || !record_->inWorld) {
        pending_.push_back({false, force, point, mode});  // replayed when the body joins the world
        return;
    }
    btRigidBody& rb = *record_->rb;
    const btVector3 relative = Bt(arm);
    // Bullet gathers forces until the step but applies impulses to the velocity at once. It
    // divides both by the mass, so the two modes that should not depend on mass multiply by it
    // first: at 1200 kg, a change of 2 m/s is an impulse of 2400.
    switch (mode) {
    case ForceMode::Force: rb.applyForce(Bt(force), relative); break;
    case ForceMode::Acceleration: rb.applyForce(Bt(force) * mass_, relative); break;
    case ForceMode::Impulse: rb.applyImpulse(Bt(force), relative); break;
    case ForceMode::VelocityChange: rb.applyImpulse(Bt(force) * mass_, relative); break;
    }
    rb.activate(true);
}

void Rigidbody::ReplayPending() {
    // The list is moved out first because AddForceAtPosition and AddTorque append to pending_
    // whenever the body is not in the world, which would upset a loop running over it. Call this
    // once inWorld is set, or the pushes only queue again.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const Push& p : pending)
        if (p.torque)
            AddTorque(p.amount, p.mode);
        else
            AddForceAtPosition(p.amount, p.point, p.mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (Refuse("torque", torque) || kinematic_) return;
    if (!record_ || !record_->inWorld) {
        pending_.push_back({true, torque, glm::vec3(0), mode});
        return;
    }
    btRigidBody& rb = *record_->rb;
    // I·α in world axes: R · I · Rᵀ · α.
    const btMatrix3x3 basis = rb.getWorldTransform().getBasis();
    // Bullet stores the inverse inertia, so 0.5 becomes 2 here. An inverse of zero marks an axis
    // that cannot be turned; it stays zero instead of dividing by zero.
    const btVector3 localInertia(rb.getInvInertiaDiagLocal().x() ? 1 / rb.getInvInertiaDiagLocal().x() : 0,
                                 rb.getInvInertiaDiagLocal().y() ? 1 / rb.getInvInertiaDiagLocal().y() : 0,
                                 rb.getInvInertiaDiagLocal().z() ? 1 / rb.getInvInertiaDiagLocal().z() : 0);
    auto timesInertia = [&](const btVector3& v) { return basis * (localInertia * (basis.transpose() * v)); };
    // Force and Impulse are divided by the inertia inside Bullet. Acceleration is multiplied by it
    // first so that the two cancel, and VelocityChange skips it by adding to the angular velocity,
    // with the angular factor masking frozen axes.
    switch (mode) {
    case ForceMode::Force: rb.applyTorque(Bt(torque)); break;
    case ForceMode::Acceleration: rb.applyTorque(timesInertia(Bt(torque))); break;
    case ForceMode::Impulse: rb.applyTorqueImpulse(Bt(torque)); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + Bt(torque) * rb.getAngularFactor()); break;
    }
    rb.activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Only Bullet's full sleep counts; a body that merely wants to deactivate is still reported as
    // awake.
    return record_ && record_->inWorld && record_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!record_ || !record_->inWorld || kinematic_) return;
    // The velocities are cleared so that the body does not carry on with its old motion when
    // something wakes it.
    record_->rb->setLinearVelocity(btVector3(0, 0, 0));
    record_->rb->setAngularVelocity(btVector3(0, 0, 0));
    record_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Activation also resets Bullet's idle timer, so the wait before sleep starts over.
    if (record_ && record_->inWorld) record_->rb->activate(true);
}

}  // namespace pm
