#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/ui/Draw.h"

namespace pm::ui {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A font file that cannot be used; the message names the file and the way out.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A TrueType font rasterised with FreeType into one glyph atlas per pixel size. Glyphs are white
// with their coverage in alpha, so a text's colour tints them.
class Font {
public:
    // Throws FontError naming the file when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    struct Glyph {
        glm::vec2 size{0};     // pixels
        glm::vec2 bearing{0};  // from the pen to the top-left of the glyph, y up
        float advance = 0;
        glm::ivec2 atlasAt{0};  // bottom-left in the atlas
    };
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
    };

    const std::filesystem::path& Path() const { return path_; }
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    Metrics GetMetrics(int pixelSize);
    // The atlas of one size (rows bottom-up); it grows as glyphs are added.
    const Bitmap& Atlas(int pixelSize);

private:
    struct SizeCache {
        std::shared_ptr<Bitmap> atlas;
        std::unordered_map<char32_t, Glyph> glyphs;
        Metrics metrics;
        int shelfX = 3, shelfY = 1, shelfHeight = 2;  // after the white block at the origin
        bool fullReported = false;
    };
    Font() = default;
    SizeCache& Size(int pixelSize);
    void Select(int pixelSize);

    std::filesystem::path path_;
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int selected_ = -1;
    std::map<int, SizeCache> sizes_;
};

// Fonts by file, loaded once. A font that cannot be loaded is reported in the error log once, naming
// the file, and Get returns null: texts in it are not drawn, and the game goes on.
class FontLibrary {
public:
    std::shared_ptr<Font> Get(const std::filesystem::path& path);

private:
    std::map<std::filesystem::path, std::shared_ptr<Font>> fonts_;  // null: failed, reported
};

// Decodes UTF-8; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace pm::ui
