/*
 * Runs an endless routine on each rider that waits, draws from the one shared stream and fires the
 * matching trigger, so the order in which riders draw decides who does which trick.
 */
#include "game/race/RandomAIAnim.h"

#include "engine/object/Object.h"
#include "game/race/RaceRandom.h"

namespace pm::game {
namespace {

constexpr double kTrickEvery = 3.0;  // seconds of game time
constexpr const char* kTricks[] = {"Right", "Jump", "Left"};  // by pick

RaceRandom& Tricks() {
    static RaceRandom stream;
    return stream;
}

}  // namespace

void RandomAIAnim::SeedTricks(std::uint32_t seed) { Tricks().Seed(seed); }

void RandomAIAnim::OnSceneStart() {
    anim = GetObject().GetComponent<anim::Animator>();
    StartRoutine(PickTricks());
}

Routine RandomAIAnim::PickTricks() {
    for (;;) {
        co_await Wait(kTrickEvery);
        // Drawn before the animator is checked, so a rider without one still uses up its share of
        // the stream.
        i = Tricks().Range(0, 2);
        if (anim) anim->SetTrigger(kTricks[i]);
    }
}

}  // namespace pm::game
