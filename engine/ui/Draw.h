#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace pm::ui {

// An axis-aligned rectangle: min is the bottom-left corner (y up).
struct Rect {
    glm::vec2 min{0};
    glm::vec2 max{0};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersect(const Rect& o) const { return {glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))}; }
};

using Color = glm::vec4;  // straight (not premultiplied) RGBA, 0..1

// RGBA8 pixels, rows bottom-up like the screen. Generated in code (sprites) or by the font raster
// (glyph atlases); `version` grows with every change so a renderer knows when to upload again.
struct Bitmap {
    uint64_t id = NextId();  // tells bitmaps apart for a renderer's texture cache, even at a reused address
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint64_t version = 1;
    // Where an opaque white block sits (its centre, in texels), if the bitmap has one: plain colours
    // then draw with this bitmap too and stay in one batch with it.
    std::optional<glm::vec2> whiteTexel;

    static std::shared_ptr<Bitmap> Make(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});
    void Set(int x, int y, glm::u8vec4 c);
    static uint64_t NextId();
};

// A picture for images: a bitmap (or none: plain colour) and the part of it to show, in 0..1.
// With a border (texels from the left, bottom, right and top edges) the picture is sliced: corners
// keep their size (`pixelsPerUnit` texels to a unit of the element), edges stretch one way and the
// middle both, so a small bitmap makes a rounded panel of any size.
struct Sprite {
    std::shared_ptr<const Bitmap> bitmap;
    Rect uv{{0, 0}, {1, 1}};
    glm::vec4 border{0.0f};
    float pixelsPerUnit = 1.0f;
};

struct UiVertex {
    glm::vec2 position;  // screen pixels, origin bottom-left
    glm::vec2 uv;  // in pixels of the batch's bitmap (glyph atlases grow while a frame is built)
    Color color;
};

// Consecutive triangles drawn with one bitmap (null: white) and one clip rectangle (screen pixels).
struct UiBatch {
    const Bitmap* bitmap = nullptr;
    bool clipped = false;
    Rect clip;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// Everything the UI draws in one frame, back to front, as triangle lists.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }
    // Appends a triangle, starting a new batch when the bitmap or the clip changes (a plain colour
    // joins a neighbouring bitmap that has a white block).
    void Triangle(const Bitmap* bitmap, const Rect* clip, UiVertex a, UiVertex b, UiVertex c);
};

}  // namespace pm::ui
