#include "game/race/RaceCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/physics/PhysicsSystem.h"

namespace pm::game {
namespace {

constexpr glm::vec3 kUp{0, 1, 0};

// The share of the way to close in `dt` at `rate` per second, the same whatever the frame rate.
float Approach(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

// The nearest hit on the static world along a ray (moving bodies, the riders, are looked through).
std::optional<RaycastHit> StaticHit(PhysicsWorld& world, glm::vec3 from, glm::vec3 direction, float length,
                                    LayerMask layers) {
    for (const RaycastHit& hit : world.RaycastAll(from, direction, length, QueryFilter{.layers = layers}))
        if (!hit.rigidbody) return hit;
    return std::nullopt;
}

}  // namespace

glm::vec3 RaceCamera::FlatForward() const {
    glm::vec3 f = target->Forward();
    f.y = 0;
    const float length = glm::length(f);
    // Pointing straight up or down (a wheelie, a fall) the heading says nothing: keep the last one.
    return length > 0.1f ? f / length : heading_;
}

void RaceCamera::Snap() {
    if (!target) return;
    heading_ = FlatForward();
    const glm::vec3 at = target->Position();
    height_ = at.y;
    const glm::vec3 position = KeepClear(at + kUp * lookHeight, at - heading_ * distance + kUp * height);
    placed_ = true;
    GetObject().GetTransform().SetPosition(position);
    GetObject().GetTransform().LookAt(at + kUp * lookHeight + heading_ * lookAhead);
}

void RaceCamera::LateUpdate() {
    if (!target) return;
    if (!placed_) {
        Snap();
        return;
    }
    const float dt = GetEngine().GetTime().DeltaTime();
    const glm::vec3 forward = FlatForward();
    heading_ = glm::normalize(glm::mix(heading_, forward, Approach(headingRate, dt)) + forward * 1e-4f);
    // Along the road the camera keeps its distance at any speed; only the bike's rise and fall over
    // bumps and jumps is softened.
    const glm::vec3 at = target->Position();
    height_ = glm::mix(height_, at.y, Approach(followRate, dt));
    const glm::vec3 behind{at.x, height_, at.z};
    const glm::vec3 position = KeepClear(at + kUp * lookHeight, behind - heading_ * distance + kUp * height);
    Transform& self = GetObject().GetTransform();
    self.SetPosition(position);
    self.LookAt(at + kUp * lookHeight + forward * lookAhead);
}

glm::vec3 RaceCamera::KeepClear(glm::vec3 pivot, glm::vec3 wanted) const {
    auto* physics = GetEngine().FindService<PhysicsSystem>();
    if (!physics) return wanted;
    PhysicsWorld& world = physics->WorldOf(GetObject());
    glm::vec3 out = wanted;
    const glm::vec3 toCamera = wanted - pivot;
    if (const float length = glm::length(toCamera); length > 1e-3f) {
        const glm::vec3 direction = toCamera / length;
        if (auto hit = StaticHit(world, pivot, direction, length + clearance, obstacleLayers))
            out = pivot + direction * std::max(0.0f, hit->distance - clearance);
    }
    // The ground under it, looked for from above the higher of the pivot and itself: a ray from
    // inside a hill would find no surface to stand on.
    const float from = std::max(out.y, pivot.y) + 2.0f;
    const float reach = from - out.y + clearance + 50.0f;
    if (auto ground = StaticHit(world, {out.x, from, out.z}, -kUp, reach, obstacleLayers))
        out.y = std::max(out.y, ground->point.y + clearance);
    return out;
}

}  // namespace pm::game
