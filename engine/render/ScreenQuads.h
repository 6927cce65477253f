#pragma once
#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace pm {

// A rectangle in pixels: x, y of its bottom-left corner, width, height.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Whole pixels: x, y of the bottom-left corner, width, height. An empty area has no width or height.
using PixelArea = glm::ivec4;
inline bool IsEmpty(PixelArea a) { return a.z <= 0 || a.w <= 0; }
PixelArea Intersection(PixelArea a, PixelArea b);
// The smallest area holding both (an empty one adds nothing).
PixelArea Union(PixelArea a, PixelArea b);

// Textured, coloured quads in screen space, drawn in the order given after the 3D scene (the UI, the
// screen fades). Screen pixels have their origin at the bottom-left corner, y up, like camera screen
// points. No GL here: the list is filled in logic and drawn by the render device.
class ScreenQuads {
public:
    struct Quad {
        std::array<glm::vec3, 4> corners;  // bottom-left, bottom-right, top-right, top-left: pixels (z 0), or world
        std::array<glm::vec2, 4> uvs;
        glm::vec4 color{1.0f};
        std::shared_ptr<Texture> texture;    // white when null
        std::shared_ptr<Material> material;  // a Screen-kind shader; the default screen shader when null
        bool clipped = false;
        PixelRect clip;  // only what lies inside is drawn

        // The whole pixels a screen-space quad may touch, clip applied, with a pixel's margin for filtering.
        PixelArea Covered() const;
    };

    // An axis-aligned quad showing `uv` (x, y of the bottom-left texture coordinate, width, height).
    void Draw(const PixelRect& rect, glm::vec4 color, std::shared_ptr<Texture> texture = nullptr,
              PixelRect uv = {0, 0, 1, 1}, std::shared_ptr<Material> material = nullptr);
    // A quad of any four corners (rotated or skewed elements), counter-clockwise from bottom-left.
    void DrawCorners(const std::array<glm::vec2, 4>& corners, glm::vec4 color, std::shared_ptr<Texture> texture = nullptr,
                     PixelRect uv = {0, 0, 1, 1}, std::shared_ptr<Material> material = nullptr);
    // A quad of any four corners with a texture coordinate at each (a UI triangle is a quad whose last
    // two corners meet).
    void DrawCorners(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs, glm::vec4 color,
                     std::shared_ptr<Texture> texture = nullptr);
    // Clip rectangles nest: each one is intersected with the one around it.
    void PushClip(const PixelRect& rect);
    void PopClip();

    const std::vector<Quad>& Quads() const { return quads_; }
    void Clear();

private:
    std::vector<Quad> quads_;
    std::vector<PixelRect> clips_;
};

}  // namespace pm
