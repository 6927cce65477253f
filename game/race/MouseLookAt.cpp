#include "game/race/MouseLookAt.h"

#include "engine/object/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace pm::game {

void MouseLookAt::Update() {
    // The input keeps a pointer only in frames in which it moves or is held: the last one seen stands.
    const auto& pointers = GetEngine().Service<Input>()->Pointers();
    if (!pointers.empty()) pointer_ = pointers.begin()->second.position;  // ordered by id: the mouse first
    const Camera* camera = Camera::Main(GetEngine());
    if (!pointer_ || !camera) return;
    const ScreenRay ray = camera->ScreenPointToRay(*pointer_);
    Transform& t = GetTransform();
    const float half = glm::distance(t.Position(), camera->GetTransform().Position()) / 2;
    t.LookAt(ray.GetPoint(half));
}

}  // namespace pm::game
