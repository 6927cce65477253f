#pragma once
#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/ui/Draw.h"

namespace pm::ui {

class Canvas;

// Where a UI element sits inside its parent's rectangle. Anchors are fractions of the parent's rectangle
// (0,0 bottom-left, 1,1 top-right); the pivot is a fraction of the element's own rectangle; the anchored
// position moves the pivot from the anchors' reference point; the size adds to the anchors' span. The
// object's transform adds its local scale and rotation about Z, around the pivot.
class RectTransform final : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    // Shorthands for scene builders.
    RectTransform& Anchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; return *this; }
    RectTransform& Stretch() { return Anchors({0, 0}, {1, 1}).At({0, 0}).Size({0, 0}); }
    RectTransform& At(glm::vec2 position) { anchoredPosition = position; return *this; }
    RectTransform& Size(glm::vec2 size) { sizeDelta = size; return *this; }
    RectTransform& Pivot(glm::vec2 p) { pivot = p; return *this; }

    // The element's rectangle in its own space (origin at the pivot), in canvas units.
    Rect LocalRect() const;
    // Maps the element's own space to its canvas's space (2D affine).
    glm::mat3 ToCanvas() const;
    // The canvas this element is drawn on: the nearest Canvas up the hierarchy, or null.
    Canvas* GetCanvas() const;

    // The four corners on the screen (bottom-left, top-left, top-right, bottom-right), in pixels.
    void ScreenCorners(glm::vec2 out[4]) const;
    glm::vec2 ScreenCentre() const;
    // Whether a screen point lands inside the element's rectangle.
    bool ContainsScreenPoint(glm::vec2 screen) const;
    // A screen point in the element's own space; false when it misses the canvas plane.
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;

private:
    struct Frame {
        glm::mat3 toCanvas{1};
        Rect local;
    };
    Frame ComputeFrame() const;
};

}  // namespace pm::ui
