/*
 * Follows one pointer at a time through press, moves and release, with held_ as the state. While
 * it is -1, Update looks for a pointer that went down this frame over the object's collider; after
 * that it follows only that pointer until it is let go. Listeners run last in each stage, so they
 * see the offset or position already set.
 */
#include "game/race/Drag.h"

#include "engine/object/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"

namespace pm::game {

void Drag::OnSceneStart() {
    const glm::vec3 local = GetTransform().LocalPosition();
    startingPosition = {local.x, local.y};
}

void Drag::Fire(const std::vector<std::function<void()>>& event) {
    const auto listeners = event;  // a listener may subscribe or leave
    for (const auto& listener : listeners)
        if (listener) listener();
}

bool Drag::WorldPointUnder(glm::vec2 screen, glm::vec3& world) const {
    const Camera* camera = Camera::Main(GetEngine());
    if (!camera) return false;
    world = camera->ScreenToWorldPoint({screen.x, screen.y, screenPoint.z});
    return true;
}

bool Drag::HitsOwnCollider(glm::vec2 screen) const {
    const Camera* camera = Camera::Main(GetEngine());
    auto* physics = GetEngine().FindService<PhysicsSystem>();
    if (!camera || !physics) return false;
    const ScreenRay ray = camera->ScreenPointToRay(screen);
    RaycastHit hit;
    if (!physics->WorldOf(GetObject()).Raycast(ray.origin, ray.direction, camera->farClipPlane, hit)) return false;
    // If the ray reports another object's collider, the press is not taken.
    return hit.collider && &hit.collider->GetObject() == &GetObject();
}

void Drag::Update() {
    const Input* input = GetEngine().FindService<Input>();
    if (!input) return;
    if (held_ < 0) {
        for (const auto& [id, pointer] : input->Pointers()) {
            glm::vec3 under;
            if (!pointer.downThisFrame || !HitsOwnCollider(pointer.position)) continue;
            if (!WorldPointUnder(pointer.position, under)) continue;
            held_ = id;
            // Keeps the grip point: an object at x = 2 pressed at 1.5 gives 0.5, so a pointer at 3
            // puts the object at 3.5.
            offset = GetTransform().Position() - under;
            Fire(ActionDownEvent);
            return;
        }
        return;
    }
    const Input::Pointer* pointer = input->FindPointer(held_);
    // A pointer that has vanished from the input counts as released, so the object cannot stay
    // held by it.
    if (!pointer || !pointer->held) {
        held_ = -1;
        if (auto* app = GetEngine().FindService<Application>()) app->SetCursorVisible(true);
        GetTransform().SetLocalPosition({startingPosition.x, startingPosition.y, 0});
        Fire(ActionUpEvent);
        return;
    }
    glm::vec3 under;
    if (!WorldPointUnder(pointer->position, under)) return;
    glm::vec3 to = under + offset;
    to.z = 0;
    GetTransform().SetPosition(to);
    // Fires on each held frame that finds a camera, even when the pointer has not moved.
    Fire(ActionMoveEvent);
}

}  // namespace pm::game
