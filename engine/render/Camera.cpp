/*
 * Converts between world space and screen pixels for one camera and registers that camera with the
 * RenderSystem while it is enabled. Everything builds on PixelRect: it gives the aspect ratio,
 * which shapes the projection, and the same rectangle maps normalised coordinates to pixels and
 * back. The matrices are computed afresh on each call, so changes to the transform or the public
 * fields take effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSystem.h"

namespace pm {

glm::ivec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
    if (const auto* s = GetEngine().FindService<RenderSystem>()) return s->ScreenSize();
    return {1280, 720};
}

glm::ivec4 Camera::PixelRect() const {
    const glm::vec2 size(TargetSize());
    const glm::vec4 r = glm::clamp(rect, 0.0f, 1.0f);
    const int x = static_cast<int>(std::round(r.x * size.x));
    const int y = static_cast<int>(std::round(r.y * size.y));
    // The width is cut at the target's right edge: x 0.75 with width 0.5 on 1280 pixels gives x
    // 960 and width 320. At least one pixel remains, which keeps Aspect and ScreenPointToRay from
    // dividing by zero.
    const int w = std::max(1, static_cast<int>(std::round(std::min(r.z, 1.0f - r.x) * size.x)));
    const int h = std::max(1, static_cast<int>(std::round(std::min(r.w, 1.0f - r.y) * size.y)));
    return {x, y, w, h};
}

float Camera::Aspect() const {
    const glm::ivec4 p = PixelRect();
    return static_cast<float>(p.z) / static_cast<float>(p.w);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Built from position and rotation only; the transform's scale must not stretch the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Our world looks along +Z; GL's view space looks along -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::ivec4 p = PixelRect();
    // Measured along the forward axis, not straight to the point, and negative behind the camera.
    // ScreenToWorldPoint expects the same measure.
    const float distance = glm::dot(world - GetTransform().Position(), GetTransform().Forward());
    return {p.x + (ndc.x * 0.5f + 0.5f) * p.z, p.y + (ndc.y * 0.5f + 0.5f) * p.w, distance};
}

ScreenRay Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::ivec4 p = PixelRect();
    const glm::vec2 ndc((screen.x - p.x) / p.z * 2.0f - 1.0f, (screen.y - p.y) / p.w * 2.0f - 1.0f);
    const glm::mat4 inv = glm::inverse(ViewProjection());
    // Unprojects the pixel at both ends of GL's depth range, -1 and 1. The ray therefore starts on
    // the near plane, not at the eye, and works for orthographic cameras too.
    glm::vec4 nearPoint = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inv * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const ScreenRay ray = ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 forward = GetTransform().Forward();
    const glm::vec3 eye = GetTransform().Position();
    // The point on the ray whose distance in front of the camera is screen.z.
    const float along = glm::dot(ray.direction, forward);
    // The origin already lies some way ahead. In the middle of a perspective view with the near
    // plane at 0.3, a wanted distance of 10 gives t = 9.7; towards the edges `along` drops below 1
    // and t grows to match.
    const float t = (screen.z - glm::dot(ray.origin - eye, forward)) / along;
    return ray.GetPoint(t);
}

void Camera::Render() {
    if (auto* s = GetEngine().FindService<RenderSystem>()) s->RenderCamera(*this);
}

Camera* Camera::Main(const Engine& engine) {
    for (Object* o : engine.FindAllWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnabled() {
    system_ = GetEngine().FindService<RenderSystem>();
    if (system_) system_->Add(this);
}

void Camera::OnDisabled() {
    if (system_) system_->Remove(this);
    // The pointer is kept from OnEnabled so that the camera leaves the very system it joined.
    system_ = nullptr;
}

}  // namespace pm
