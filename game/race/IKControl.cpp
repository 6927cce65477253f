#include "game/race/IKControl.h"

#include "engine/object/Object.h"

namespace pm::game {

void IKControl::OnCreated() {
    if (player) animator = player->GetObject().GetComponent<anim::Animator>();
}

void IKControl::OnAnimatorIK(anim::Animator&) {
    // The animator on the figure as it is now must be enabled, and the one found at creation must
    // still be there.
    const anim::Animator* onPlayer = player ? player->GetObject().GetComponent<anim::Animator>() : nullptr;
    if (!onPlayer || !onPlayer->Enabled() || !animator) return;
    IKHandler::PinToPoints(*animator, ikActive, IKPoints);
}

}  // namespace pm::game
