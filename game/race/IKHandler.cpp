/*
 * Holds a rider's hands and feet to points on a bike during the animator's inverse-kinematics
 * step, through one static pass that IKControl calls too.
 */
#include "game/race/IKHandler.h"

#include <utility>

namespace pm::game {

using anim::IKGoal;

void IKHandler::OnAnimatorIK(anim::Animator&) {
    // The animator set on this component is the one driven, not the one passed in.
    if (!animator || !animator->Enabled()) return;
    PinToPoints(*animator, ikActive, IKPoints);
}

void IKHandler::PinToPoints(anim::Animator& animator, bool ikActive, const IKPointsClass& points) {
    if (!ikActive) {
        animator.SetIKPositionWeight(IKGoal::RightHand, 0);
        animator.SetIKRotationWeight(IKGoal::RightHand, 0);
        return;
    }
    for (IKGoal goal : {IKGoal::RightHand, IKGoal::LeftHand, IKGoal::RightFoot, IKGoal::LeftFoot}) {
        animator.SetIKPositionWeight(goal, 1);
        animator.SetIKRotationWeight(goal, 1);
    }
    const std::pair<IKGoal, const Ref<Transform>&> targets[] = {{IKGoal::LeftHand, points.leftHand},
                                                                {IKGoal::RightHand, points.rightHand},
                                                                {IKGoal::RightFoot, points.rightFoot},
                                                                {IKGoal::LeftFoot, points.leftFoot}};
    for (const auto& [goal, point] : targets) {
        // The weights are already 1 here, so a goal without a point still pulls its limb fully,
        // toward the place it last had.
        if (!point) continue;
        animator.SetIKPosition(goal, point->Position());
        animator.SetIKRotation(goal, point->Rotation());
    }
}

}  // namespace pm::game
