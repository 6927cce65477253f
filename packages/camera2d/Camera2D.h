#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"

namespace pm {
class Engine;
class Object;
}  // namespace pm

namespace pm::camera2d {

// An orthographic camera for screen-space 2D: the UI elements under its object are laid out in 2D
// units on a native resolution and drawn over the 3D scene, scaled to the screen as a screen-space
// canvas scales its reference (matching width and height by `match`).
class Camera2D final : public Behaviour {
public:
    glm::vec2 nativeResolution{1920, 1080};  // 2D units the layout is made for
    float match = 0.5f;                      // 0: fit the width, 1: the height, on a log scale
    float zoomFactor = 1;                    // > 1 shows the layout larger
    int sortOrder = 50;                      // higher draws later and takes touches first

    // 2D units to screen pixels.
    float ScaleFactor() const;
    // The orthographic view-projection for the current screen: 2D units (origin bottom-left) to clip space.
    glm::mat4 ViewProjection() const;
    glm::vec2 ScreenToWorld(glm::vec2 screenPixels) const;
    glm::vec2 WorldToScreen(glm::vec2 point) const;

    // The same for a screen of `screenPixels` (the current one is the UI's drawable size).
    float ScaleFactorFor(glm::vec2 screenPixels) const;
    glm::mat4 ViewProjectionFor(glm::vec2 screenPixels) const;

protected:
    // The canvas it draws through follows the camera: on while the camera is, at its sort order.
    void OnEnabled() override;
    void Update() override;
    void OnDisabled() override;

private:
    glm::vec2 ScreenSize() const;
    void SyncCanvas(bool enabled);
};

// An object named `name` carrying a Camera2D and everything it draws through; UI elements created
// under it (RectTransform, Image, Text, Button, as under a ui::Canvas) are drawn and touched through it.
Object& CreateCamera2D(Engine& engine, std::string name);

}  // namespace pm::camera2d
