#pragma once
#include <memory>
#include <unordered_map>

#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenQuads.h"
#include "engine/render/Texture.h"
#include "engine/ui/Draw.h"

namespace pm::ui {

class UiSystem;

// Draws the UI after the 3D scene as one of the render system's overlays: every frame the UI's
// screen size follows the render system's and its draw list becomes screen quads. Bitmaps become
// textures, made again when their version changes and dropped when unused for a while; once uploaded
// a texture keeps no pixels of its own (the bitmap has them).
class UiRenderOverlay {
public:
    static constexpr int kOrder = 100;
    UiRenderOverlay(UiSystem& ui, RenderSystem& render, int order = kOrder);
    ~UiRenderOverlay();
    UiRenderOverlay(const UiRenderOverlay&) = delete;
    UiRenderOverlay& operator=(const UiRenderOverlay&) = delete;

    // Appends the draw list's triangles to `quads`: each pair that makes a rectangle as one quad, a
    // lone triangle (radial fills) as a quad with two corners in one place.
    void Fill(const UiDrawList& list, ScreenQuads& quads);

private:
    std::shared_ptr<Texture> TextureFor(const Bitmap& bitmap);

    UiSystem& ui_;
    RenderSystem& render_;
    int overlayId_ = 0;
    struct Cached {
        std::shared_ptr<Texture> texture;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
    };
    std::unordered_map<uint64_t, Cached> textures_;  // by bitmap id
    uint64_t frame_ = 0;
};

}  // namespace pm::ui
