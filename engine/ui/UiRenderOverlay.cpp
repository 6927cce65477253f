#include "engine/ui/UiRenderOverlay.h"

#include "engine/ui/UiSystem.h"

namespace pm::ui {

namespace {
constexpr uint64_t kFramesKeptUnused = 300;

PixelRect ToPixelRect(const Rect& r) { return {r.min.x, r.min.y, r.Size().x, r.Size().y}; }
}  // namespace

UiRenderOverlay::UiRenderOverlay(UiSystem& ui, RenderSystem& render, int order) : ui_(ui), render_(render) {
    overlayId_ = render_.AddOverlay(order, [this](ScreenQuads& quads, glm::ivec2 screen) {
        ui_.SetScreenSize(screen);
        Fill(ui_.BuildDrawList(), quads);
    });
}

UiRenderOverlay::~UiRenderOverlay() { render_.RemoveOverlay(overlayId_); }

std::shared_ptr<Texture> UiRenderOverlay::TextureFor(const Bitmap& bitmap) {
    Cached& c = textures_[bitmap.id];
    c.lastUsedFrame = frame_;
    const bool current = c.texture && c.version == bitmap.version && c.texture->Width() == bitmap.width &&
                         c.texture->Height() == bitmap.height;
    // The bitmap stays, so once the GPU holds the picture a third copy in the texture is only waste.
    if (current && c.texture->Uploaded()) {
        if (c.texture->HasPixels()) c.texture->ReleasePixels();
        return c.texture;
    }
    // Not uploaded yet, or its pixels went and a new GL context needs them again.
    if (current && c.texture->HasPixels()) return c.texture;
    // Bitmap rows go bottom-up, a texture's top-down.
    std::vector<uint8_t> rows(bitmap.rgba.size());
    const size_t stride = static_cast<size_t>(bitmap.width) * 4;
    for (int y = 0; y < bitmap.height; ++y)
        std::copy_n(bitmap.rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * stride), stride,
                    rows.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(bitmap.height - 1 - y) * stride));
    c.texture = std::make_shared<Texture>(bitmap.width, bitmap.height, std::move(rows), "UI bitmap");
    c.texture->wrap = WrapMode::Clamp;
    c.version = bitmap.version;
    return c.texture;
}

void UiRenderOverlay::Fill(const UiDrawList& list, ScreenQuads& quads) {
    ++frame_;
    for (const UiBatch& batch : list.batches) {
        std::shared_ptr<Texture> texture = batch.bitmap ? TextureFor(*batch.bitmap) : nullptr;
        glm::vec2 texels = batch.bitmap ? glm::vec2(batch.bitmap->width, batch.bitmap->height) : glm::vec2(1);
        if (batch.clipped) quads.PushClip(ToPixelRect(batch.clip));
        const UiVertex* v = list.vertices.data() + batch.firstVertex;
        const uint32_t n = batch.vertexCount;
        for (uint32_t i = 0; i + 2 < n;) {
            const UiVertex &a = v[i], &b = v[i + 1], &c = v[i + 2];
            // GraphicBuilder::Quad writes (a, b, c) then (a, c, d), corners bottom-left, top-left,
            // top-right, bottom-right; the screen quads go bottom-left, bottom-right, top-right, top-left.
            if (i + 5 < n && v[i + 3].position == a.position && v[i + 4].position == c.position && v[i + 3].color == a.color) {
                const UiVertex& d = v[i + 5];
                quads.DrawCorners({a.position, d.position, c.position, b.position},
                                  {a.uv / texels, d.uv / texels, c.uv / texels, b.uv / texels}, a.color, texture);
                i += 6;
            } else {
                // A lone triangle (a radial fill's wedge): its third corner counts twice.
                quads.DrawCorners({a.position, b.position, c.position, c.position},
                                  {a.uv / texels, b.uv / texels, c.uv / texels, c.uv / texels}, a.color, texture);
                i += 3;
            }
        }
        if (batch.clipped) quads.PopClip();
    }
    for (auto it = textures_.begin(); it != textures_.end();)
        it = frame_ - it->second.lastUsedFrame > kFramesKeptUnused ? textures_.erase(it) : std::next(it);
}

}  // namespace pm::ui
