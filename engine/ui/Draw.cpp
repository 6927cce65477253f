/*
 * Fills bitmaps with pixels and gathers triangles into batches in drawing order.
 */
#include "engine/ui/Draw.h"

namespace pm::ui {

uint64_t Bitmap::NextId() {
    static uint64_t next = 0;  // the UI runs on the main thread only
    return ++next;
}

std::shared_ptr<Bitmap> Bitmap::Make(int width, int height, glm::u8vec4 fill) {
    auto b = std::make_shared<Bitmap>();
    b->width = width;
    b->height = height;
    b->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < b->rgba.size(); i += 4) {
        b->rgba[i] = fill.r;
        b->rgba[i + 1] = fill.g;
        b->rgba[i + 2] = fill.b;
        b->rgba[i + 3] = fill.a;
    }
    return b;
}

// Points outside the bitmap are ignored and leave the version alone.
void Bitmap::Set(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    rgba[i] = c.r;
    rgba[i + 1] = c.g;
    rgba[i + 2] = c.b;
    rgba[i + 3] = c.a;
    ++version;
}

// Only the last batch can be extended, because joining an earlier one would change what is drawn
// over what.
void UiDrawList::Triangle(const Bitmap* bitmap, const Rect* clip, UiVertex a, UiVertex b, UiVertex c) {
    bool clipped = clip != nullptr;
    UiBatch* last = batches.empty() ? nullptr : &batches.back();
    bool sameClip = last && last->clipped == clipped && (!clipped || (last->clip.min == clip->min && last->clip.max == clip->max));
    // A plain triangle after a textured batch takes that batch's bitmap and samples its white
    // block, so its colour is unchanged.
    if (sameClip && !bitmap && last->bitmap && last->bitmap->whiteTexel) {
        bitmap = last->bitmap;
        a.uv = b.uv = c.uv = *bitmap->whiteTexel;
    } else if (sameClip && bitmap && !last->bitmap && bitmap->whiteTexel) {
        // The reverse case: the batch so far was plain, so it adopts the bitmap, and the vertices
        // it already holds must be pointed at the white block too.
        last->bitmap = bitmap;
        for (uint32_t i = 0; i < last->vertexCount; ++i) vertices[last->firstVertex + i].uv = *bitmap->whiteTexel;
    }
    if (!(sameClip && last->bitmap == bitmap)) {
        UiBatch batch;
        batch.bitmap = bitmap;
        batch.clipped = clipped;
        if (clip) batch.clip = *clip;
        batch.firstVertex = static_cast<uint32_t>(vertices.size());
        batches.push_back(batch);
    }
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batches.back().vertexCount += 3;
}

}  // namespace pm::ui
