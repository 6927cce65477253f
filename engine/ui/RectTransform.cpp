/*
 * Works out an element's rectangle and its matrix to canvas space by recursing up the parents on
 * each query. Nothing is cached, so a changed anchor or transform shows in the next call, at a
 * cost that grows with depth. Screen queries add the canvas's mapping, or treat canvas space as
 * the screen when there is no canvas.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"

namespace pm::ui {

namespace {

// Scales first, then rotates counterclockwise, then moves the origin to `at`.
glm::mat3 PlaceAt(glm::vec2 at, float degrees, glm::vec2 scale) {
    float r = glm::radians(degrees);
    float c = std::cos(r), s = std::sin(r);
    // columns: x axis, y axis, translation
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0), glm::vec3(-s * scale.y, c * scale.y, 0), glm::vec3(at, 1));
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1)); }

}  // namespace

RectTransform::Frame RectTransform::ComputeFrame() const {
    Object& object = GetObject();
    // The canvas's own element ends the recursion: its rectangle comes from the canvas, and its
    // anchors and size are ignored.
    if (Canvas* canvas = object.GetComponent<Canvas>()) return {glm::mat3(1), canvas->CanvasRect()};
    Transform* parent = object.GetTransform().Parent();
    // Only the direct parent is asked, so a plain object between two rects cuts the chain.
    RectTransform* parentRect = parent ? parent->GetObject().GetComponent<RectTransform>() : nullptr;
    Frame parentFrame;
    if (parentRect) {
        parentFrame = parentRect->ComputeFrame();
    } else {
        // A rect with no UI parent and no canvas: laid out against a zero-sized parent at the origin.
        parentFrame.local = Rect{};
    }
    const Rect& p = parentFrame.local;
    glm::vec2 aMin = p.min + anchorMin * p.Size();
    glm::vec2 aMax = p.min + anchorMax * p.Size();
    // In a parent from -200 to 200, anchors 0 and 1 with a sizeDelta of -20 give 400 - 20 = 380. A
    // delta that would turn the size negative leaves zero.
    glm::vec2 size = glm::max(aMax - aMin + sizeDelta, glm::vec2(0));
    glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Transform& t = object.GetTransform();
    glm::vec3 scale = t.LocalScale();
    float degrees = t.LocalEulerAngles().z;
    Frame f;
    // Putting the origin at the pivot makes PlaceAt turn and scale around it. A width of 380 with
    // pivot 0.5 runs from -190 to 190.
    f.local = Rect{-pivot * size, (glm::vec2(1) - pivot) * size};
    // The element's own placement applies first, then the parent's; swapping the factors would
    // misplace children of rotated or scaled parents.
    f.toCanvas = parentFrame.toCanvas * PlaceAt(pivotAt, degrees, {scale.x, scale.y});
    return f;
}

Rect RectTransform::LocalRect() const { return ComputeFrame().local; }

glm::mat3 RectTransform::ToCanvas() const { return ComputeFrame().toCanvas; }

Canvas* RectTransform::GetCanvas() const { return GetObject().GetComponentInParent<Canvas>(); }

void RectTransform::ScreenCorners(glm::vec2 out[4]) const {
    Frame f = ComputeFrame();
    glm::vec2 local[4] = {f.local.min, {f.local.min.x, f.local.max.y}, f.local.max, {f.local.max.x, f.local.min.y}};
    Canvas* canvas = GetCanvas();
    CanvasMapping mapping;
    if (canvas) mapping = canvas->Mapping();
    for (int i = 0; i < 4; ++i) {
        glm::vec2 c = Apply(f.toCanvas, local[i]);
        out[i] = canvas ? mapping.Apply(c) : c;
    }
}

glm::vec2 RectTransform::ScreenCentre() const {
    Frame f = ComputeFrame();
    glm::vec2 c = Apply(f.toCanvas, f.local.Centre());
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->CanvasToScreen(c) : c;
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
    Canvas* canvas = GetCanvas();
    glm::vec2 c = screen;
    if (canvas) {
        auto onCanvas = canvas->ScreenToCanvas(screen);
        if (!onCanvas) return false;
        c = *onCanvas;
    }
    glm::mat3 m = ToCanvas();
    // A matrix that flattens the element has no inverse.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;  // scaled to nothing
    // Written only on success, so on false the caller's value stays as it was.
    local = Apply(glm::inverse(m), c);
    return true;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    // Testing in local space stays exact for rotated elements. ScreenToLocal must come first,
    // since it fills `local`.
    return ScreenToLocal(screen, local) && LocalRect().Contains(local);
}

}  // namespace pm::ui
