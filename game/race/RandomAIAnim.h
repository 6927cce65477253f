#pragma once
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Handle.h"
#include "engine/object/Routine.h"

namespace pm::game {

// A computer rider's tricks: every 3 s of game time the figure's animator fires "Right", "Jump" or
// "Left", picked at random. Goes on the figure's object, beside its animator.
class RandomAIAnim final : public Behaviour {
public:
    Ref<anim::Animator> anim;  // found on this object when the scene starts
    std::int32_t i = 0;        // the last pick: 0 "Right", 1 "Jump", 2 "Left"

    // The picks of every rider come from one stream; seeding it repeats a race's tricks.
    static void SeedTricks(std::uint32_t seed);

protected:
    void OnSceneStart() override;

private:
    Routine PickTricks();
};

}  // namespace pm::game
