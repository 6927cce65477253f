/*
 * Shifts the object in its own space each frame; by default a 0.02 s frame moves it -0.06 on x.
 */
#include "game/effects/ScrollScript.h"

#include "engine/object/Engine.h"

namespace pm::game {

void ScrollScript::Update() {
    const float dt = GetEngine().GetTime().DeltaTime();
    GetTransform().Translate({speed.x * direction.x * dt, speed.y * direction.y * dt, 0}, Space::Self);
}

}  // namespace pm::game
