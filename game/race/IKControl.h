#pragma once
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Transform.h"
#include "game/race/IKHandler.h"

namespace pm::game {

// The player's rider on its bike: hands on the grips, feet on the pegs, by the same pass as
// IKHandler, with the animator found on `player` when this object is created. Goes on the figure's
// object (the animator's), with `player` that figure.
class IKControl final : public Behaviour, public anim::AnimatorIKReceiver {
public:
    using IKPointsClass = IKHandler::IKPointsClass;

    Ref<anim::Animator> animator;
    bool ikActive = false;
    float RestTime = 5;  // kept with the scene's settings; nothing reads it
    IKPointsClass IKPoints;
    Ref<Transform> player;
    // Riding state the scene keeps on this component; nothing reads it.
    float timer = 0;
    float steer = 0;
    float speed = 0;
    float groundedTime = 0;
    bool grounded = true;

    void OnAnimatorIK(anim::Animator& stepping) override;

protected:
    void OnCreated() override;
};

}  // namespace pm::game
