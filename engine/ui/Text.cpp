/*
 * Breaks a string into lines, places its glyphs in the element's rectangle and emits them as
 * textured quads. Populate asks ComputeLayout for the placement, which runs Lay again only when
 * its key has changed. Lay measures and places in whole-font pixels, then divides by the pixels
 * per unit to return to canvas units. Atlas positions stay in pixels, and UiRenderOverlay::Fill
 * divides them by the bitmap's size.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace pm::ui {

namespace {

struct Line {
    std::u32string chars;
    float width = 0;  // pixels
};

float Advance(Font& font, const std::u32string& s, int px) {
    float w = 0;
    for (char32_t c : s) w += font.GetGlyph(c, px).advance;
    return w;
}

std::vector<Line> BreakLines(Font& font, const std::u32string& all, int px, float maxWidth, bool wrap) {
    std::vector<Line> lines;
    size_t start = 0;
    // The test is <= so that text ending in a newline still yields its empty last line: "a\n"
    // gives "a" and "".
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        start = end + 1;
        if (!wrap) {
            lines.push_back({para, Advance(font, para, px)});
            if (end == all.size()) break;
            continue;
        }
        Line line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(U' ', i);
            if (sp == std::u32string::npos) sp = para.size();
            std::u32string word = para.substr(i, sp - i);
            float ww = Advance(font, word, px);
            float space = line.chars.empty() ? 0 : font.GetGlyph(U' ', px).advance;
            // With a width of 100, words of 60 and 50 and a space of 10 need 120, so the second
            // word starts a new line and the space between them is dropped.
            if (!line.chars.empty() && line.width + space + ww > maxWidth) {
                lines.push_back(line);
                line = {};
                space = 0;
            }
            if (line.chars.empty() && ww > maxWidth) {
                // A word wider than the rectangle breaks between characters.
                for (char32_t c : word) {
                    float cw = font.GetGlyph(c, px).advance;
                    // The test for an empty line lets a character wider than the rectangle stand
                    // alone instead of leaving a blank line before it. The last piece stays open,
                    // so the next word may follow it.
                    if (!line.chars.empty() && line.width + cw > maxWidth) {
                        lines.push_back(line);
                        line = {};
                    }
                    line.chars.push_back(c);
                    line.width += cw;
                }
            } else {
                if (space > 0) line.chars.push_back(U' ');
                line.chars += word;
                line.width += space + ww;
            }
            i = sp + 1;
        }
        lines.push_back(line);
        if (end == all.size()) break;
    }
    return lines;
}

}  // namespace

const Text::Layout& Text::ComputeLayout(const ui::Rect& r, float pixelScale) {
    LayoutKey key{text, font.get(), fontSize, lineSpacing, pixelScale, alignment, wrap, verticalOverflow, r.min, r.max};
    if (!laidOut_ || !(key == key_)) {
        key_ = std::move(key);
        laidOut_ = true;
        // Cleared first because Lay returns early for a null font or empty text, and the old
        // glyphs must not survive that.
        layout_ = {};
        Lay(r, pixelScale);
    }
    return layout_;
}

void Text::Lay(const ui::Rect& r, float pixelScale) {
    Layout& layout = layout_;
    if (!font || text.empty() || pixelScale <= 0) return;
    int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    layout.pixelSize = px;
    // Taken from the rounded size, not from pixelScale: size 36 at scale 0.7 rasters at 25 pixels,
    // so a unit is 25/36 = 0.694 pixels.
    float unit = static_cast<float>(px) / std::max(fontSize, 1e-3f);  // pixels per canvas unit of this raster
    Font::Metrics m = font->GetMetrics(px);
    float maxWidth = r.Size().x * unit;
    std::vector<Line> lines = BreakLines(*font, DecodeUtf8(text), px, maxWidth, wrap);
    float lineHeight = m.lineHeight * lineSpacing;
    float boxHeight = r.Size().y * unit;
    // With ascender 30, descender -10, line height 48 and a box of 140, the first line takes 40
    // and the other 100 hold two more, so three fit. The small additions keep a line that fits
    // exactly from being lost to rounding.
    if (!verticalOverflow) {
        // The first line always needs its ascender and descender; each further one a line height.
        size_t fit = boxHeight + 0.5f >= m.ascender - m.descender
                         ? 1 + static_cast<size_t>(std::max(0.0f, (boxHeight - (m.ascender - m.descender)) / lineHeight + 0.01f))
                         : 0;
        if (lines.size() > fit) lines.resize(fit);
    }
    layout.lines = static_cast<int>(lines.size());
    if (lines.empty()) return;
    float blockHeight = (m.ascender - m.descender) + lineHeight * static_cast<float>(lines.size() - 1);
    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, so row 1, column 2.
    int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
    float top = r.max.y * unit;
    if (row == 1) top = (r.Centre().y * unit) + blockHeight / 2;
    if (row == 2) top = r.min.y * unit + blockHeight;
    float baseline = top - m.ascender;
    for (const Line& line : lines) {
        float x = r.min.x * unit;
        if (column == 1) x = r.Centre().x * unit - line.width / 2;
        if (column == 2) x = r.max.x * unit - line.width;
        float pen = std::round(x);
        // Only the copy is rounded to a whole pixel; baseline keeps its fraction, so rounding
        // errors do not add up from line to line.
        float base = std::round(baseline);
        for (char32_t c : line.chars) {
            const Font::Glyph& g = font->GetGlyph(c, px);
            if (g.size.x > 0 && g.size.y > 0) {
                // bearing.y reaches from the baseline up to the glyph's top. With base 100,
                // bearing 20 and height 25, the glyph spans 95 to 120.
                glm::vec2 minPx(pen + g.bearing.x, base + g.bearing.y - g.size.y);
                layout.glyphs.push_back({Rect{minPx / unit, (minPx + g.size) / unit}, g.atlasAt, glm::ivec2(g.size)});
            }
            pen += g.advance;
        }
        baseline -= lineHeight;
    }
}

void Text::Populate(GraphicBuilder& out, const ui::Rect& local) {
    const Layout& layout = ComputeLayout(local, out.PixelScale());
    // Also covers a null font, whose layout has no glyphs, before font is used below.
    if (layout.glyphs.empty()) return;
    const Bitmap& atlas = font->Atlas(layout.pixelSize);
    auto draw = [&](glm::vec2 offset, Color c) {
        for (const PlacedGlyph& g : layout.glyphs) {
            glm::vec2 a = g.rect.min + offset, b = g.rect.max + offset;
            glm::vec2 pos[4] = {a, {a.x, b.y}, b, {b.x, a.y}};
            glm::vec2 uvMin(g.atlasAt), uvMax(g.atlasAt + g.atlasSize);
            glm::vec2 uv[4] = {uvMin, {uvMin.x, uvMax.y}, uvMax, {uvMax.x, uvMin.y}};
            out.Quad(&atlas, pos, uv, c);
        }
    };
    // The effect takes only the alpha of the text's colours, so it fades with the text but keeps
    // its own hue.
    Color effectTint = effectColor * glm::vec4(1, 1, 1, tint.a * color.a);
    if (effect == TextEffect::Shadow) draw(effectDistance, effectTint);
    if (effect == TextEffect::Outline) {
        glm::vec2 d = glm::abs(effectDistance);
        const glm::vec2 offsets[8] = {{-d.x, 0}, {d.x, 0}, {0, -d.y}, {0, d.y}, {-d.x, -d.y}, {-d.x, d.y}, {d.x, -d.y}, {d.x, d.y}};
        for (glm::vec2 o : offsets) draw(o, effectTint);
    }
    // Last, so that the text covers its shadow or outline.
    draw({0, 0}, color * tint);
}

}  // namespace pm::ui
