/*
 * Checks a rectangle of a texture and derives from it the texture coordinates and world corners of
 * a quad. The short Create passes the whole picture to the longer one, which holds the size and
 * range checks. A SpriteRenderer adds itself to the engine's RenderSystem while enabled and takes
 * itself out when disabled.
 */
#include "engine/render/Sprite.h"

#include <fmt/format.h>

#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderSystem.h"

namespace pm {

Sprite Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) throw RenderError("A sprite needs a texture");
    // The size has to be read before the next statement moves the texture away.
    const PixelRect r{0, 0, float(texture->Width()), float(texture->Height())};
    return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit);
}

Sprite Sprite::Create(std::shared_ptr<Texture> texture, PixelRect rect, glm::vec2 pivot, float pixelsPerUnit) {
    if (!texture) throw RenderError("A sprite needs a texture");
    if (pixelsPerUnit <= 0)
        throw RenderError(fmt::format("Sprite of \"{}\": pixels per unit must be above 0, was {}", texture->Name(), pixelsPerUnit));
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > texture->Width() ||
        rect.y + rect.height > texture->Height())
        throw RenderError(fmt::format("Sprite rectangle ({}, {}, {}x{}) is not inside texture \"{}\" of {}x{}", rect.x,
                                      rect.y, rect.width, rect.height, texture->Name(), texture->Width(), texture->Height()));
    return Sprite{std::move(texture), rect, pivot, pixelsPerUnit};
}

// The top 25 rows of a 100-row picture (y 0, height 25) give a bottom edge of 0.75 and a height of
// 0.25.
PixelRect Sprite::Uv() const {
    const float w = float(texture->Width()), h = float(texture->Height());
    // Rows are stored from the top; texture coordinates count from the bottom.
    return {rect.x / w, 1.0f - (rect.y + rect.height) / h, rect.width / w, rect.height / h};
}

std::array<glm::vec3, 4> SpriteRenderer::WorldCorners() const {
    // Without a texture the size is zero and all four corners coincide.
    const glm::vec2 size = sprite.texture ? sprite.WorldSize() : glm::vec2(0.0f);
    // A 200x100 rectangle at 100 pixels per unit with a centred pivot runs from (-1, -0.5) to (1,
    // 0.5). flipX plays no part in the corners.
    const glm::vec2 lo = -sprite.pivot * size;
    const glm::vec2 hi = lo + size;
    const Transform& t = GetTransform();
    return {t.TransformPoint({lo.x, lo.y, 0}), t.TransformPoint({hi.x, lo.y, 0}), t.TransformPoint({hi.x, hi.y, 0}),
            t.TransformPoint({lo.x, hi.y, 0})};
}

void SpriteRenderer::OnEnabled() {
    system_ = GetEngine().FindService<RenderSystem>();
    if (system_) system_->Add(this);
}

void SpriteRenderer::OnDisabled() {
    // Uses the pointer remembered from OnEnabled, so the sprite leaves the same system it joined;
    // it is null when none was found.
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

}  // namespace pm
