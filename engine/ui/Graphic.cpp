/*
 * Carries points from an element's own space through toCanvas_ and the canvas mapping, scales each
 * vertex's alpha by alpha_, and appends the triangles with the clip to the draw list.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace pm::ui {

RectTransform* Graphic::GetRect() const { return GetObject().GetComponent<RectTransform>(); }

UiVertex GraphicBuilder::Vertex(glm::vec2 p, glm::vec2 uv, Color c) const {
    glm::vec2 onCanvas(toCanvas_ * glm::vec3(p, 1));
    return UiVertex{canvas_.Apply(onCanvas), uv, Color(c.r, c.g, c.b, c.a * alpha_)};
}

void GraphicBuilder::Quad(const Bitmap* bitmap, const glm::vec2 pos[4], const glm::vec2 uv[4], Color color) {
    UiVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex(pos[i], uv[i], color);
    // Splits along the diagonal from corner 0 to corner 2, so the corners must run around the
    // outline; out of order, the two halves would overlap.
    list_.Triangle(bitmap, clip_, v[0], v[1], v[2]);
    list_.Triangle(bitmap, clip_, v[0], v[2], v[3]);
}

void GraphicBuilder::Triangle(const Bitmap* bitmap, const glm::vec2 pos[3], const glm::vec2 uv[3], Color color) {
    list_.Triangle(bitmap, clip_, Vertex(pos[0], uv[0], color), Vertex(pos[1], uv[1], color), Vertex(pos[2], uv[2], color));
}

}  // namespace pm::ui
