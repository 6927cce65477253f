/*
 * Fits the object to the main camera each time it is enabled; a camera that changes afterwards is
 * not followed until the next enabling.
 */
#include "game/promo/ScaleIcons.h"

#include <fmt/format.h>

#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

namespace pm::game {

void ScaleIcons::OnEnabled() {
    const Camera* camera = Camera::Main(GetEngine());
    if (!camera) {
        Log::Error(fmt::format("ScaleIcons on \"{}\": no main camera (an enabled camera on an active object tagged "
                               "\"MainCamera\"), so the icons keep their size and place",
                               GetObject().Name()));
        return;
    }
    const float s = camera->orthographicSize;
    Transform& transform = GetTransform();
    // The scale grows with the camera's view: an orthographic size of 5 gives 900 in x and y.
    transform.SetLocalScale({s * 180.0f, s * 180.0f, 1.0f});
    const glm::vec3 corner = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const glm::vec3 position = transform.Position();
    // Takes just x from the screen corner, so the height and depth set in the scene are kept.
    transform.SetPosition({corner.x, position.y, position.z});
}

}  // namespace pm::game
