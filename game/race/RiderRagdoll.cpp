#include "game/race/RiderRagdoll.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Object.h"
#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/EnableRagdoll.h"
#include "game/race/ResetPosition.h"
#include "packages/bike/BikePhysics.h"
#include "packages/vehicle/VehicleController.h"

namespace pm::game {
namespace {

// The turn of a local rotation about its X axis, degrees, + as a knee bends.
float BendAboutX(glm::quat q) {
    if (q.w < 0) q = -q;  // the same turn, within half a turn either way
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// The lower end of a capsule's core line and its radius, in world space (figures scale evenly).
struct CapsuleEnd {
    glm::vec3 point;
    float radius;
};
CapsuleEnd LowerEnd(const CapsuleCollider& capsule) {
    const Transform& t = capsule.GetTransform();
    glm::vec3 half(0);
    half[capsule.Direction()] = capsule.Height() * 0.5f - capsule.Radius();
    const glm::vec3 a = t.TransformPoint(capsule.Center() + half), b = t.TransformPoint(capsule.Center() - half);
    return {a.y < b.y ? a : b, capsule.Radius() * t.LossyScale().y};
}

}  // namespace

void RiderRagdoll::OnSceneStart() {
    Object& figure = GetObject();
    animator_ = figure.GetComponent<anim::Animator>();
    fall_ = figure.GetComponent<EnableRagdoll>();
    reset_ = figure.GetComponent<ResetPosition>();
    seat_ = GetTransform().Parent();
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (Rigidbody* body = t->GetObject().GetComponent<Rigidbody>()) {
            bike_ = body;
            playerBike_ = t->GetObject().GetComponent<bike::BikePhysics>();
            computerBike_ = t->GetObject().GetComponent<vehicle::VehicleController>();
            break;
        }
}

const bike::BikeState* RiderRagdoll::BikeState() const {
    if (const bike::BikePhysics* b = playerBike_.Get()) return &b->State();
    if (const vehicle::VehicleController* c = computerBike_.Get()) return &c->Bike().State();
    return nullptr;
}

void RiderRagdoll::FixedUpdate() {
    const bike::BikeState* state = BikeState();
    if (!state || !bike_ || !rig || !fall_ || !reset_ || !seat_) return;
    if (!thrown_ && state->fallen)
        Throw(*state);
    else if (thrown_ && !state->fallen)
        Seat();
}

void RiderRagdoll::Throw(const bike::BikeState& state) {
    const Rigidbody& bike = *bike_;
    // The pose as of now, hands and feet on the bike, whether the frames put it on the joints (drawn)
    // or not (headless): a race throws its riders the same either way.
    if (anim::Animator* a = animator_.Get()) a->WritePose();
    for (const Bone& bone : bones) {
        if (!bone.body || !bone.joint) continue;
        Transform& capsule = bone.body->GetTransform();
        capsule.SetPosition(bone.joint->Position());
        capsule.SetRotation(bone.joint->Rotation());
        if (HingeJoint* hinge = bone.hinge.Get()) {
            const float bend = BendAboutX(bone.joint->LocalRotation());
            hinge->useLimits = true;
            hinge->minAngle = bone.minBend - bend;
            hinge->maxAngle = bone.maxBend - bend;
        }
    }
    LiftClearOfGround();
    rig->SetActive(true);
    // Off the top of the falling bike: clear of it rather than tangled in it on the ground. A hit
    // stops the bike, not its rider, who goes on at the speed the bike had before it.
    const glm::vec3 toss = bike.Rotation() * glm::vec3(0, kTossSpeed, 0);
    for (const Bone& bone : bones)
        if (bone.body && bone.joint) {
            const glm::vec3 carried =
                state.fallenByHit ? state.velocityBeforeHit : bike.GetPointVelocity(bone.joint->Position());
            bone.body->SetVelocity(carried + toss);
            bone.body->SetAngularVelocity(state.fallenByHit ? glm::vec3(0.0f) : bike.AngularVelocity());
        }
    if (anim::Animator* a = animator_.Get()) a->SetEnabled(false);
    reset_->SetEnabled(false);
    fall_->bndaDown = true;
    thrown_ = true;
    ++throws_;
}

void RiderRagdoll::LiftClearOfGround() {
    // A bike that lay on its side or its back before it counted as fallen has its seated rider partly
    // in the ground; capsules that start deeper than their radius are pushed on through it, not out.
    if (bones.empty() || !bones.front().body) return;
    PhysicsWorld& world = GetEngine().Service<PhysicsSystem>()->WorldOf(GetObject());
    const int own = bones.front().body->GetObject().Layer();
    QueryFilter solid;
    solid.layers = 0;
    for (int layer = 0; layer < 32; ++layer)
        if (!world.LayerCollisionIgnored(own, layer)) solid.layers |= LayerBit(layer);
    const float above = bike_->Position().y + kGroundProbe;
    float lift = 0;
    for (const Bone& bone : bones) {
        const CapsuleCollider* capsule = bone.body ? bone.body->GetObject().GetComponent<CapsuleCollider>() : nullptr;
        if (!capsule) continue;
        const CapsuleEnd end = LowerEnd(*capsule);
        const glm::vec3 from(end.point.x, std::max(above, end.point.y + kGroundProbe), end.point.z);
        RaycastHit ground;
        if (world.Raycast(from, glm::vec3(0, -1, 0), from.y - end.point.y + end.radius, ground, solid))
            lift = std::max(lift, ground.point.y - (end.point.y - end.radius));
    }
    if (lift <= 0) return;
    for (const Bone& bone : bones) {
        if (!bone.body) continue;
        Transform& capsule = bone.body->GetTransform();
        capsule.SetPosition(capsule.Position() + glm::vec3(0, lift + kGroundGap, 0));
    }
}

void RiderRagdoll::Seat() {
    fall_->bndaDown = false;
    rig->SetActive(false);
    Transform& figure = GetTransform();
    figure.SetParent(seat_.Get(), false);
    figure.SetLocalRotation(glm::quat(1, 0, 0, 0));
    reset_->SetEnabled(true);
    if (anim::Animator* a = animator_.Get()) a->SetEnabled(true);
    thrown_ = false;
}

void RiderRagdoll::LateUpdate() {
    if (!thrown_) return;
    // The pelvis gives the figure's place; the other joints turn as their capsules do and keep their
    // lengths, which the capsules' joints keep too.
    bool first = true;
    for (const Bone& bone : bones) {
        if (!bone.body || !bone.joint) continue;
        if (first) bone.joint->SetPosition(bone.body->Position());
        bone.joint->SetRotation(bone.body->Rotation());
        first = false;
    }
}

}  // namespace pm::game
