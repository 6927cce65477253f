/*
 * Converts between canvas units and screen pixels for the three canvas modes. Screen space needs
 * only the factor from MatchScale; the other two go through the camera's view-projection times the
 * object's transform, and back through its inverse. ScaleFactor and CanvasRect call each other but
 * not in a circle: ScaleFactor asks for the rectangle only outside screen space, CanvasRect for
 * the factor only inside it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/object/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace pm::ui {

// A 3840x1080 screen against 1920x1080 gives logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
float MatchScale(glm::vec2 screen, glm::vec2 reference, float match) {
    float m = glm::clamp(match, 0.0f, 1.0f);
    float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * m);
}

glm::vec2 Canvas::ScreenSize() const {
    const UiSystem* ui = GetEngine().FindService<UiSystem>();
    return ui ? glm::vec2(ui->ScreenSize()) : kReferenceResolution;
}

float Canvas::ScaleFactor() const {
    glm::vec2 screen = ScreenSize();
    if (mode != CanvasMode::ScreenSpace) {
        // Pixels per canvas unit where the canvas is seen: text rasterises at that size.
        Rect r = CanvasRect();
        float h = r.Size().y;
        // CanvasRect is empty when a camera-space corner misses the plane.
        if (h <= 0) return 1.0f;
        glm::vec2 a = CanvasToScreen({r.min.x, r.min.y}), b = CanvasToScreen({r.min.x, r.max.y});
        float s = glm::length(b - a) / h;
        return std::isfinite(s) && s > 0 ? s : 1.0f;
    }
    return MatchScale(screen, kReferenceResolution, match);
}

Rect Canvas::CanvasRect() const {
    if (mode == CanvasMode::WorldSpace) {
        const RectTransform* rt = GetObject().GetComponent<RectTransform>();
        glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(1);
        glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        // The pivot is the origin: size 4x2 with a centred pivot spans (-2,-1) to (2,1).
        return {-pivot * size, (glm::vec2(1) - pivot) * size};
    }
    if (mode == CanvasMode::CameraSpace) {
        auto a = ScreenToCanvas({0, 0}), b = ScreenToCanvas(ScreenSize());
        if (!a || !b) return {};
        // A camera that mirrors an axis swaps the corners, so they are sorted again.
        return {glm::min(*a, *b), glm::max(*a, *b)};
    }
    return {{0, 0}, ScreenSize() / ScaleFactor()};
}

glm::mat4 Canvas::WorldViewProjection() const {
    glm::mat4 vp = worldCamera ? worldCamera(ScreenSize()) : glm::mat4(1);
    return vp * GetTransform().LocalToWorldMatrix();
}

CanvasMapping Canvas::Mapping() const {
    CanvasMapping m;
    m.screen = ScreenSize();
    m.world = mode != CanvasMode::ScreenSpace;
    if (m.world)
        m.viewProjection = WorldViewProjection();
    else
        m.scale = ScaleFactor();
    return m;
}

std::optional<glm::vec2> Canvas::ScreenToCanvas(glm::vec2 screen) const {
    if (mode == CanvasMode::ScreenSpace) return screen / ScaleFactor();
    glm::mat4 inv = glm::inverse(WorldViewProjection());
    glm::vec2 ndc = screen / ScreenSize() * 2.0f - 1.0f;
    // The ray through the pixel runs from the near to the far clip plane.
    glm::vec4 nearP = inv * glm::vec4(ndc, -1, 1), farP = inv * glm::vec4(ndc, 1, 1);
    if (std::abs(nearP.w) < 1e-12f || std::abs(farP.w) < 1e-12f) return std::nullopt;
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    // In canvas space the canvas is the plane z = 0.
    float dz = b.z - a.z;
    if (std::abs(dz) < 1e-9f) return std::nullopt;
    float t = -a.z / dz;
    // The plane is crossed outside the camera's depth range.
    if (t < 0 || t > 1) return std::nullopt;
    glm::vec3 hit = a + (b - a) * t;
    return glm::vec2(hit);
}

}  // namespace pm::ui
