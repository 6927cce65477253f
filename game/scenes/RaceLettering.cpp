/*
 * Draws words into a texture's pixels from a font's glyph atlas. WriteWord passes the whole
 * texture as the box to WriteWordIn, which measures the word, finds its start and baseline, then
 * blends it in glyph by glyph.
 */
#include "game/scenes/RaceLettering.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace pm::game {

void WriteWord(Texture& texture, const std::string& word, ui::Font& font, int pixelSize, glm::vec4 colour) {
    WriteWordIn(texture, word, font, pixelSize, colour, {0, 0}, {texture.Width(), texture.Height()}, WordAlign::Centre);
}

void WriteWordIn(Texture& texture, const std::string& word, ui::Font& font, int pixelSize, glm::vec4 colour,
                 glm::ivec2 topLeft, glm::ivec2 size, WordAlign align) {
    const int width = texture.Width(), height = texture.Height();
    float wordWidth = 0;
    for (char c : word) wordWidth += font.GetGlyph(static_cast<char32_t>(c), pixelSize).advance;
    const ui::Font::Metrics m = font.GetMetrics(pixelSize);
    const ui::Bitmap& atlas = font.Atlas(pixelSize);  // after the glyphs: it grows as they are added
    const float room = static_cast<float>(size.x) - wordWidth;
    // For a box 200 wide and a word of 120, room is 80 and the pen starts 0, 40 or 80 in. A wider
    // word makes room negative and spills out of the box, since clipping is against the texture
    // only.
    float pen = static_cast<float>(topLeft.x) + (align == WordAlign::Left ? 0 : align == WordAlign::Right ? room : room / 2);
    // With ascender 30 and descender -10 the baseline lies 10 below the middle, leaving 20 on
    // either side.
    const int baseline = topLeft.y + size.y / 2 + static_cast<int>((m.ascender + m.descender) / 2);  // rows top-down
    for (char c : word) {
        const ui::Font::Glyph& g = font.GetGlyph(static_cast<char32_t>(c), pixelSize);
        const int left = static_cast<int>(pen + g.bearing.x), top = baseline - static_cast<int>(g.bearing.y);
        for (int gy = 0; gy < static_cast<int>(g.size.y); ++gy)
            for (int gx = 0; gx < static_cast<int>(g.size.x); ++gx) {
                const int x = left + gx, y = top + gy;
                if (x < 0 || x >= width || y < 0 || y >= height) continue;
                // The atlas' rows run bottom-up, the glyph's top row last.
                const int ax = g.atlasAt.x + gx, ay = g.atlasAt.y + static_cast<int>(g.size.y) - 1 - gy;
                const float cover = atlas.rgba[(static_cast<size_t>(ay) * atlas.width + ax) * 4 + 3] / 255.0f;
                const glm::vec4 under = glm::vec4(texture.GetPixel(x, y)) / 255.0f;
                // Alpha is mixed like the other channels, so colour.a is the value approached, not
                // an opacity.
                texture.SetPixel(x, y, glm::mix(under, colour, cover));
            }
        pen += g.advance;
    }
}

}  // namespace pm::game
