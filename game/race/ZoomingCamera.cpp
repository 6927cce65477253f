/*
 * Closes a share of the remaining gap: `time` 4 and a 0.02 second frame close 8 percent of it.
 */
#include "game/race/ZoomingCamera.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/render/Camera.h"

namespace pm::game {

void ZoomingCamera::OnEnabled() { cam = GetObject().GetComponent<Camera>(); }

void ZoomingCamera::Update() {
    Camera* camera = cam.Get();
    if (!camera) return;
    // The clamp stops a long frame from overshooting `targetView`.
    const float share = std::clamp(time * GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
    camera->fieldOfView = glm::mix(camera->fieldOfView, targetView, share);
}

}  // namespace pm::game
