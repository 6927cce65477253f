/*
 * Converts between 2D layout units and screen pixels, and keeps the canvas on the camera's object
 * in step with the camera. The conversions share one scale factor, so they agree with what is
 * drawn; the canvas fetches its projection through a callback, for the screen size it passes in.
 */
#include "packages/camera2d/Camera2D.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace pm::camera2d {

glm::vec2 Camera2D::ScreenSize() const {
    // Without a UI service the screen is taken to be the native resolution.
    const ui::UiSystem* ui = GetEngine().FindService<ui::UiSystem>();
    return ui ? glm::vec2(ui->ScreenSize()) : nativeResolution;
}

float Camera2D::ScaleFactorFor(glm::vec2 screenPixels) const {
    return ui::MatchScale(screenPixels, nativeResolution, match) * zoomFactor;
}

glm::mat4 Camera2D::ViewProjectionFor(glm::vec2 screenPixels) const {
    // At a scale of 1.5, 1920 pixels show 1280 units, counted from the bottom-left corner, which
    // stays put when the zoom changes.
    glm::vec2 shown = screenPixels / ScaleFactorFor(screenPixels);
    return glm::ortho(0.0f, shown.x, 0.0f, shown.y, -1.0f, 1.0f);
}

float Camera2D::ScaleFactor() const { return ScaleFactorFor(ScreenSize()); }

glm::mat4 Camera2D::ViewProjection() const { return ViewProjectionFor(ScreenSize()); }

glm::vec2 Camera2D::ScreenToWorld(glm::vec2 screenPixels) const {
    // Pixels to -1..1: 480 of 1920 becomes -0.5.
    glm::vec2 ndc = screenPixels / ScreenSize() * 2.0f - 1.0f;
    return glm::vec2(glm::inverse(ViewProjection()) * glm::vec4(ndc, 0, 1));
}

glm::vec2 Camera2D::WorldToScreen(glm::vec2 point) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(point, 0, 1);
    return (glm::vec2(clip) * 0.5f + 0.5f) * ScreenSize();
}

void Camera2D::SyncCanvas(bool enabled) {
    if (ui::Canvas* canvas = GetObject().GetComponent<ui::Canvas>()) {
        canvas->sortOrder = sortOrder;
        canvas->SetEnabled(enabled);
    }
}

void Camera2D::OnEnabled() { SyncCanvas(true); }

// Repeated every update so that a changed sortOrder reaches the canvas.
void Camera2D::Update() { SyncCanvas(true); }

void Camera2D::OnDisabled() { SyncCanvas(false); }

Object& CreateCamera2D(Engine& engine, std::string name) {
    Object& object = engine.CreateObject(std::move(name));
    object.AddComponent<ui::RectTransform>();
    Camera2D& camera = object.AddComponent<Camera2D>();
    ui::Canvas& canvas = object.AddComponent<ui::Canvas>();
    canvas.mode = ui::CanvasMode::CameraSpace;
    canvas.sortOrder = camera.sortOrder;
    // Holds a handle rather than the camera itself, and yields the identity matrix once the camera
    // is gone.
    canvas.worldCamera = [view = Ref<Camera2D>(&camera)](glm::vec2 screen) {
        return view ? view->ViewProjectionFor(screen) : glm::mat4(1);
    };
    return object;
}

}  // namespace pm::camera2d
