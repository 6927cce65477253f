/*
 * Scales the turn by the frame time: 40 degrees a second over a 0.02 second frame gives 0.8
 * degrees.
 */
#include "game/race/TyreRotater.h"

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace pm::game {

void TyreRotater::Update() {
    if (const Rigidbody* body = GetObject().GetComponentInParent<Rigidbody>(); body && glm::length(body->Velocity()) <= 1.0f)
        return;
    glm::vec3 turn(0.0f);
    // The Axis values double as indices into the vector.
    turn[static_cast<int>(RotateAxis)] = static_cast<float>(speed) * GetEngine().GetTime().DeltaTime();
    GetTransform().Rotate(turn, Space::Self);
}

}  // namespace pm::game
