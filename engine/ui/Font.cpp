/*
 * Rasterises glyphs on demand into one atlas per pixel size, and decodes UTF-8 into code points.
 * GetGlyph gets the cache from Size, which builds the atlas and metrics on first use, then renders
 * the glyph with FreeType and copies its coverage into the atlas's alpha channel. One FreeType
 * face serves all sizes, so Select has to run before metrics or glyphs are read from it.
 * FontLibrary keeps one result per path.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/platform/Log.h"

namespace pm::ui {

namespace {
constexpr int kAtlasWidth = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kMaxPixelSize = 512;
}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    auto wayOut = "Install the font (Debian package fonts-dejavu-core) or name another TrueType file.";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw FontError(fmt::format("Font \"{}\" cannot be loaded: the file does not exist. {}", path.string(), wayOut));
    // The object takes each FreeType handle as soon as it exists, so its destructor releases them
    // when a later check throws.
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw FontError(fmt::format("Font \"{}\" cannot be loaded: FreeType did not start.", path.string()));
    font->library_ = library;
    FT_Face face = nullptr;
    FT_Error err = FT_New_Face(library, path.c_str(), 0, &face);
    if (err != 0 || !face)
        throw FontError(fmt::format("Font \"{}\" cannot be loaded: it is not a font FreeType can read (error {}). {}",
                                    path.string(), err, wayOut));
    font->face_ = face;
    if (!FT_IS_SCALABLE(face))
        throw FontError(fmt::format("Font \"{}\" cannot be loaded: it has no scalable outlines. {}", path.string(), wayOut));
    return font;
}

Font::~Font() {
    // The face belongs to the library, so it goes first.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::Select(int pixelSize) {
    if (selected_ == pixelSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(pixelSize));
    selected_ = pixelSize;
}

Font::SizeCache& Font::Size(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    SizeCache& cache = sizes_[pixelSize];
    // Room for about eight lines to start with: 20 px gives 160 rows, 4 px gives the minimum of
    // 64.
    int height = std::min(kAtlasMaxHeight, std::max(64, pixelSize * 8));
    cache.atlas = Bitmap::Make(kAtlasWidth, height, {255, 255, 255, 0});
    // A white block for plain colours drawn in the same batch as the text.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) cache.atlas->Set(x, y, {255, 255, 255, 255});
    // The centre of the 2x2 block, where even filtered sampling reads only white.
    cache.atlas->whiteTexel = glm::vec2(1, 1);
    Select(pixelSize);
    const FT_Size_Metrics& m = static_cast<FT_Face>(face_)->size->metrics;
    // FreeType gives these in 1/64 pixel.
    cache.metrics = {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                     static_cast<float>(m.height) / 64.0f};
    return cache;
}

Font::Metrics Font::GetMetrics(int pixelSize) { return Size(pixelSize).metrics; }

const Bitmap& Font::Atlas(int pixelSize) { return *Size(pixelSize).atlas; }

const Font::Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
    // Size clamps its own copy only; Select below needs the same clamped value.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    SizeCache& cache = Size(pixelSize);
    if (auto it = cache.glyphs.find(codepoint); it != cache.glyphs.end()) return it->second;
    // The entry is stored before rendering, so a glyph that fails is remembered as empty and not
    // tried again.
    Glyph& glyph = cache.glyphs[codepoint];
    Select(pixelSize);
    FT_Face face = static_cast<FT_Face>(face_);
    // A character the font lacks gives index 0, the font's missing-glyph shape.
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return glyph;  // drawn as nothing, advances 0
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    glyph.size = {w, h};
    glyph.bearing = {slot->bitmap_left, slot->bitmap_top};
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // Blank glyphs such as a space keep their advance but take no atlas room.
    if (w == 0 || h == 0) return glyph;
    Bitmap& atlas = *cache.atlas;
    // Glyphs fill shelves from left to right, one pixel apart. When the next does not fit in the
    // width, a new shelf starts above the tallest glyph of this one.
    if (cache.shelfX + w + 1 > atlas.width) {
        cache.shelfX = 1;
        cache.shelfY += cache.shelfHeight + 1;
        cache.shelfHeight = 0;
    }
    while (cache.shelfY + h + 1 > atlas.height) {
        // Growing adds height only, so a glyph too wide for the atlas could never fit.
        if (atlas.height >= kAtlasMaxHeight || w + 2 > atlas.width) {
            if (!cache.fullReported)
                Log::Error(fmt::format("Font \"{}\": the glyph atlas for {} px is full; further new characters are not drawn.",
                                       path_.string(), pixelSize));
            cache.fullReported = true;
            // The advance stays, so the text around the undrawn character keeps its spacing.
            glyph.size = {0, 0};
            return glyph;
        }
        // Rows are bottom-up and glyphs sit at pixel positions, so growing keeps every glyph in place.
        atlas.rgba.resize(atlas.rgba.size() * 2, 0);
        // New texels are white with alpha 0, like the original fill, so filtering at glyph edges
        // does not darken the colour.
        for (size_t i = atlas.rgba.size() / 2; i < atlas.rgba.size(); i += 4) atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;
        atlas.height *= 2;
    }
    glyph.atlasAt = {cache.shelfX, cache.shelfY};
    for (int row = 0; row < h; ++row) {
        // The pitch is the byte step between rows, which can differ from the glyph's width.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        int y = cache.shelfY + (h - 1 - row);  // FreeType rows go top-down
        for (int x = 0; x < w; ++x)
            atlas.rgba[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(cache.shelfX + x)) * 4 + 3] = src[x];
    }
    // The pixels were written directly, not through Set, so the version is raised here, once for
    // the whole glyph.
    ++atlas.version;
    cache.shelfX += w + 1;
    cache.shelfHeight = std::max(cache.shelfHeight, h);
    return glyph;
}

std::shared_ptr<Font> FontLibrary::Get(const std::filesystem::path& path) {
    auto it = fonts_.find(path);
    if (it != fonts_.end()) return it->second;
    std::shared_ptr<Font> font;
    try {
        font = Font::Load(path);
    } catch (const FontError& e) {
        Log::Error(e.what());
    }
    // A failed load is stored as null, so its error is logged once per path and later calls return
    // null at once.
    fonts_[path] = font;
    return font;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {  // a stray or cut-off sequence
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            // Skipping just one byte lets decoding resume at a valid character right after the
            // broken one.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace pm::ui
