/*
 * Collects screen quads in drawing order and does the pixel-area arithmetic for finding what they
 * touch. The Draw and DrawCorners overloads all end in the one taking a texture coordinate per
 * corner, which stamps the innermost clip on the quad and appends it. Clips must therefore be
 * pushed before the quads they limit.
 */
#include "engine/render/ScreenQuads.h"

#include <algorithm>

namespace pm {

PixelArea Intersection(PixelArea a, PixelArea b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Areas that do not meet get zero width or height instead of a negative one: x spans 0..10 and
    // 15..20 give x = 15, width 0.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelArea Union(PixelArea a, PixelArea b) {
    // An empty area still has a position, which would stretch the result towards it if it took
    // part.
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.z, b.x + b.z), y1 = std::max(a.y + a.w, b.y + b.w);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelArea ScreenQuads::Quad::Covered() const {
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    // Rounds outward, then adds the margin: x from 10.2 to 20.5 becomes 9 to 22, a width of 13.
    const glm::ivec2 from = glm::ivec2(glm::floor(lo)) - 1, to = glm::ivec2(glm::ceil(hi)) + 1;
    PixelArea area(from, to - from);
    if (clipped) {
        // The clip is rounded outward too, so partly covered pixels count, but it gets no margin.
        const glm::ivec2 clipFrom(glm::floor(glm::vec2(clip.x, clip.y)));
        const glm::ivec2 clipTo(glm::ceil(glm::vec2(clip.x + clip.width, clip.y + clip.height)));
        area = Intersection(area, PixelArea(clipFrom, clipTo - clipFrom));
    }
    return area;
}

void ScreenQuads::Draw(const PixelRect& r, glm::vec4 color, std::shared_ptr<Texture> texture, PixelRect uv,
                       std::shared_ptr<Material> material) {
    DrawCorners({glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y), glm::vec2(r.x + r.width, r.y + r.height),
                 glm::vec2(r.x, r.y + r.height)},
                color, std::move(texture), uv, std::move(material));
}

void ScreenQuads::DrawCorners(const std::array<glm::vec2, 4>& corners, glm::vec4 color, std::shared_ptr<Texture> texture,
                              PixelRect uv, std::shared_ptr<Material> material) {
    DrawCorners(corners,
                {glm::vec2(uv.x, uv.y), glm::vec2(uv.x + uv.width, uv.y), glm::vec2(uv.x + uv.width, uv.y + uv.height),
                 glm::vec2(uv.x, uv.y + uv.height)},
                color, std::move(texture));
    // The overload called above takes no material, so it is set on the quad just appended.
    quads_.back().material = std::move(material);
}

void ScreenQuads::DrawCorners(const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                              glm::vec4 color, std::shared_ptr<Texture> texture) {
    Quad q;
    for (size_t i = 0; i < 4; ++i) q.corners[i] = glm::vec3(corners[i], 0.0f);
    q.uvs = uvs;
    q.color = color;
    q.texture = std::move(texture);
    if (!clips_.empty()) {
        q.clipped = true;
        // Copied into the quad, so later pushes and pops leave it as it is.
        q.clip = clips_.back();
    }
    quads_.push_back(std::move(q));
}

void ScreenQuads::PushClip(const PixelRect& r) {
    if (clips_.empty()) {
        clips_.push_back(r);
        return;
    }
    const PixelRect& o = clips_.back();
    const float x0 = std::max(o.x, r.x), y0 = std::max(o.y, r.y);
    const float x1 = std::min(o.x + o.width, r.x + r.width), y1 = std::min(o.y + o.height, r.y + r.height);
    // Stored already intersected, so the top entry alone is the whole effective clip. Rectangles
    // that do not overlap leave a zero-sized clip, not an absent one.
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

void ScreenQuads::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void ScreenQuads::Clear() {
    quads_.clear();
    // Clips go as well, so a push left without its pop does not cut the next list's quads.
    clips_.clear();
}

}  // namespace pm
