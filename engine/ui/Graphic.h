#pragma once
#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw.h"

namespace pm::ui {

class Canvas;
class RectTransform;

// Appends one graphic's triangles to the frame's draw list: points come in the element's own space
// and leave in screen pixels, with the canvas groups' alpha and the masks' clip applied.
class GraphicBuilder {
public:
    GraphicBuilder(UiDrawList& list, const CanvasMapping& canvas, const glm::mat3& toCanvas, float alpha, const Rect* clip)
        : list_(list), canvas_(canvas), toCanvas_(toCanvas), alpha_(alpha), clip_(clip) {}

    // Corners in order bottom-left, top-left, top-right, bottom-right.
    void Quad(const Bitmap* bitmap, const glm::vec2 pos[4], const glm::vec2 uv[4], Color color);
    void Triangle(const Bitmap* bitmap, const glm::vec2 pos[3], const glm::vec2 uv[3], Color color);
    // Pixels per unit of the element's space (text rasterises at that size).
    float PixelScale() const { return pixelScale_; }
    void SetPixelScale(float s) { pixelScale_ = s; }

private:
    UiVertex Vertex(glm::vec2 p, glm::vec2 uv, Color c) const;
    UiDrawList& list_;
    const CanvasMapping& canvas_;
    glm::mat3 toCanvas_;
    float alpha_;
    const Rect* clip_;
    float pixelScale_ = 1.0f;
};

// Something drawn in a rectangle. It catches touches when `raycastTarget` is on. `tint` is set by
// the control that owns the graphic (a button's pressed and disabled looks) and multiplies `color`.
class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    Color tint{1, 1, 1, 1};

    RectTransform* GetRect() const;
    virtual void Populate(GraphicBuilder& out, const Rect& local) = 0;
};

}  // namespace pm::ui
