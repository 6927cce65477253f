#pragma once
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"

namespace pm::game {

// Pins a figure sitting on a bike outside the race (the garage's rider, say) to the bike: in each
// inverse-kinematics step of the figure's animator, hands go to the grips and feet to the pegs. Goes
// on the figure's object, beside its animator.
class IKHandler final : public Behaviour, public anim::AnimatorIKReceiver {
public:
    // Where each limb's end goes; an empty one leaves that goal where it was.
    struct IKPointsClass {
        Ref<Transform> rightHand;
        Ref<Transform> leftHand;
        Ref<Transform> rightFoot;
        Ref<Transform> leftFoot;
    };

    Ref<anim::Animator> animator;
    bool ikActive = false;
    IKPointsClass IKPoints;

    void OnAnimatorIK(anim::Animator& stepping) override;

    // The pass itself, shared by every figure that rides: with `ikActive` false only the right hand
    // is let go (its weights to 0), the other goals keep theirs; else all four weights go to 1 and
    // each goal whose point is set takes that point's world position and rotation.
    static void PinToPoints(anim::Animator& animator, bool ikActive, const IKPointsClass& points);
};

}  // namespace pm::game
