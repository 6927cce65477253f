#pragma once
#include <memory>

#include <glm/glm.hpp>

#include "engine/object/Behaviour.h"
#include "engine/render/ScreenQuads.h"
#include "engine/render/Texture.h"

namespace pm {

class RenderSystem;

// A rectangle of a texture shown at a size of pixels / pixelsPerUnit world units. The rectangle is
// in texture pixels from the top-left (as the picture is stored); the pivot is a fraction of the
// rectangle from its bottom-left corner ((0.5, 0.5) the centre).
struct Sprite {
    std::shared_ptr<Texture> texture;
    PixelRect rect;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The whole texture, centred. Throws RenderError for a null texture or pixelsPerUnit <= 0.
    static Sprite Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    static Sprite Create(std::shared_ptr<Texture> texture, PixelRect rect, glm::vec2 pivot, float pixelsPerUnit);
    glm::vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates of the rectangle (x, y bottom-left, width, height).
    PixelRect Uv() const;
};

// A sprite in the world, facing -Z of its transform (towards a camera looking along +Z).
class SpriteRenderer : public Behaviour {
public:
    Sprite sprite;
    glm::vec4 color{1.0f};
    int sortingOrder = 0;
    bool flipX = false;

    // Corners in world space, counter-clockwise from bottom-left.
    std::array<glm::vec3, 4> WorldCorners() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    RenderSystem* system_ = nullptr;
};

}  // namespace pm
