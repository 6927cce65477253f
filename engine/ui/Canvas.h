#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/ui/Draw.h"

namespace pm::ui {

// ScreenSpace: covers the screen, scaled from a reference size. WorldSpace: a rectangle in the world
// seen through a camera. CameraSpace: covers the screen as an orthographic camera sees the plane z = 0
// (`worldCamera` maps canvas units to clip space); its rectangle is the part of the plane shown.
enum class CanvasMode { ScreenSpace, WorldSpace, CameraSpace };

// How much a layout made for `reference` grows on `screen`: width and height matched by `match`
// (0: width, 1: height), on a log scale.
float MatchScale(glm::vec2 screen, glm::vec2 reference, float match);

// Canvas space to screen pixels, worked out once for many points.
struct CanvasMapping {
    bool world = false;
    float scale = 1;             // screen space
    glm::mat4 viewProjection{1};  // world space, times the canvas's transform
    glm::vec2 screen{1};
    glm::vec2 Apply(glm::vec2 p) const {
        if (!world) return p * scale;
        glm::vec4 clip = viewProjection * glm::vec4(p, 0, 1);
        if (clip.w > -1e-9f && clip.w < 1e-9f) return glm::vec2(-1e9f);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
    }
};

// The root of a UI tree. A screen-space canvas covers the screen and scales a 1920x1080 landscape
// reference to it, matching width and height by `match` (0: width, 1: height, 0.5: both, on a log
// scale). A world-space canvas is a rectangle in the world (its RectTransform's size, in world units)
// seen through a world camera. A camera-space canvas covers what its orthographic camera shows.
class Canvas final : public Behaviour {
public:
    static constexpr glm::vec2 kReferenceResolution{1920, 1080};

    CanvasMode mode = CanvasMode::ScreenSpace;
    float match = 0.5f;
    int sortOrder = 0;  // higher draws later and takes touches first
    // World and camera space: the camera's view-projection for a screen size.
    std::function<glm::mat4(glm::vec2 screenSize)> worldCamera;

    // Canvas units to screen pixels (through a camera: measured where the canvas is seen).
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas space.
    Rect CanvasRect() const;
    glm::vec2 ScreenSize() const;

    CanvasMapping Mapping() const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return Mapping().Apply(canvasPoint); }
    // A screen point on the canvas plane; nullopt when the ray misses it (through a camera only).
    std::optional<glm::vec2> ScreenToCanvas(glm::vec2 screen) const;

    // On the layer above all scenes (UiSystem::Overlay): drawn last, hit first.
    bool IsOverlay() const { return overlay_; }

private:
    friend class UiSystem;
    glm::mat4 WorldViewProjection() const;
    bool overlay_ = false;
};

}  // namespace pm::ui
