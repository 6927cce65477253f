#include "game/race/RiderRagdoll.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Object.h"
#include "engine/physics/Joint.h"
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
        Throw();
    else if (thrown_ && !state->fallen)
        Seat();
}

void RiderRagdoll::Throw() {
    const Rigidbody& bike = *bike_;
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
    rig->SetActive(true);
    // Off the top of the falling bike: clear of it rather than tangled in it on the ground.
    const glm::vec3 toss = bike.Rotation() * glm::vec3(0, kTossSpeed, 0);
    for (const Bone& bone : bones)
        if (bone.body && bone.joint) {
            bone.body->SetVelocity(bike.GetPointVelocity(bone.joint->Position()) + toss);
            bone.body->SetAngularVelocity(bike.AngularVelocity());
        }
    if (anim::Animator* a = animator_.Get()) a->SetEnabled(false);
    reset_->SetEnabled(false);
    fall_->bndaDown = true;
    thrown_ = true;
    ++throws_;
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
