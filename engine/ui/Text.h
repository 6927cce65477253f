#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace pm::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Readability at phone size: an outline around each glyph, or a drop shadow.
enum class TextEffect { None, Outline, Shadow };

// A string drawn in its rectangle with a font at a size (canvas units). With wrapping, lines break
// at spaces (or inside a word longer than the width); lines that do not fit the height are cut
// unless verticalOverflow is on.
class Text final : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: nothing is drawn (a font that failed to load was reported)
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool verticalOverflow = false;
    float lineSpacing = 1.0f;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.8f};
    glm::vec2 effectDistance{2, -2};  // canvas units; the outline uses its absolute values

    Text() { raycastTarget = false; }  // labels do not catch touches unless asked to

    struct PlacedGlyph {
        Rect rect;             // in the element's own space
        glm::ivec2 atlasAt;    // bottom-left pixel in the atlas
        glm::ivec2 atlasSize;  // pixels
    };
    struct Layout {
        int pixelSize = 0;
        std::vector<PlacedGlyph> glyphs;
        int lines = 0;
    };
    // Lays the text out in `local` for a raster of `pixelScale` pixels per unit. The last layout is
    // kept and reused while nothing it depends on changes.
    const Layout& ComputeLayout(const ui::Rect& local, float pixelScale);

    void Populate(GraphicBuilder& out, const ui::Rect& local) override;

private:
    struct LayoutKey {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0, pixelScale = 0;
        TextAnchor alignment{};
        bool wrap = false, verticalOverflow = false;
        glm::vec2 min{0}, max{0};
        bool operator==(const LayoutKey&) const = default;
    };
    void Lay(const ui::Rect& local, float pixelScale);
    LayoutKey key_;
    bool laidOut_ = false;
    Layout layout_;
};

}  // namespace pm::ui
