/*
 * Scales the turn by frame time: at 18 degrees per second, a 0.02 s frame turns 0.36 degrees.
 */
#include "game/menus/StandTurner.h"

#include "engine/object/Engine.h"

namespace pm::game {

void StandTurner::Update() {
    GetTransform().Rotate({0, degreesPerSecond * GetEngine().GetTime().DeltaTime(), 0}, Space::World);
}

}  // namespace pm::game
