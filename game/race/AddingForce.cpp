/*
 * Applies one push to the object's rigid body at scene start, or logs an error without one.
 */
#include "game/race/AddingForce.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"

namespace pm::game {
namespace {

constexpr float kPush = 5'000'000.0f;

}  // namespace

void AddingForce::OnSceneStart() {
    Rigidbody* body = GetObject().GetComponent<Rigidbody>();
    if (!body) {
        Log::Error(fmt::format("AddingForce on \"{}\" has no rigid body to push", GetObject().Name()));
        return;
    }
    // With a frame time of 0.02 s this is 100,000 along z; as a torque the same vector turns the
    // body about that axis.
    const glm::vec3 push = glm::vec3(0, 0, 1) * GetEngine().GetTime().DeltaTime() * kPush;
    body->AddForce(push);
    body->AddTorque(push);
}

}  // namespace pm::game
