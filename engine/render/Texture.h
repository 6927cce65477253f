#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace pm {

// Bad input to a render object (pixels of the wrong size, a corrupt mesh): the message names it.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

// An RGBA8 picture kept in memory and copied to the GPU when applied. Pixel (0, 0) is the top-left
// pixel, as in a picture file; texture coordinates follow GL: (0, 0) is the bottom-left corner, so
// pictures and render targets are sampled the same way up.
class Texture {
public:
    // Transparent black pixels.
    Texture(int width, int height, std::string name = {});
    // `rgba` holds width*height*4 bytes, top row first; throws RenderError otherwise.
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    // A render target's colour, which lives on the GPU only: it holds no pixels in memory, and
    // reading or writing them throws RenderError naming it (RenderDevice::ReadPixels reads it back).
    struct GpuOnly {};
    Texture(int width, int height, GpuOnly, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    bool HasPixels() const { return !pixels_.empty(); }

    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    // Colour in 0..1 per channel, clamped.
    void SetPixel(int x, int y, glm::vec4 color);
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    // Replaces every pixel; throws RenderError naming the texture when the size is not width*height*4.
    void SetPixels(std::vector<uint8_t> rgba);
    void Fill(glm::u8vec4 rgba);
    // Makes the pixel changes visible to rendering (uploaded at next use).
    void Apply() { ++version_; }
    // The GPU holds this version of the pixels, in the current GL context.
    bool Uploaded() const;
    // For a picture whose owner keeps its own copy (the UI's bitmaps): frees the pixels in memory once
    // Uploaded(), and from then on the texture lives on the GPU only. A new GL context (Uploaded() false
    // again) needs a new texture made from the owner's copy. Throws RenderError naming the texture when
    // the pixels are not uploaded yet.
    void ReleasePixels();

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Repeat;

    // The GPU copy, managed by the render device.
    struct Gpu {
        uint32_t name = 0;
        uint64_t version = 0;  // the pixel version uploaded
        FilterMode filter = FilterMode::Bilinear;
        WrapMode wrap = WrapMode::Repeat;
        bool ownedByTarget = false;  // a render target's colour: drawn into, never uploaded
        uint64_t context = 0;        // gl::Generation() the name belongs to
    };
    Gpu& GpuState() const { return gpu_; }
    uint64_t Version() const { return version_; }

private:
    size_t Index(int x, int y) const;
    void RequirePixels() const;
    int width_;
    int height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    mutable Gpu gpu_;
};

// Writes a texture as PNG (stb_image_write). Throws RenderError naming the file on failure.
std::vector<uint8_t> EncodePng(const Texture& texture);
void WritePng(const Texture& texture, const std::string& path);

}  // namespace pm

namespace pm {

// Six square faces (+X, -X, +Y, -Y, +Z, -Z) of one size, for a cube sky.
class Cubemap {
public:
    // Throws RenderError when a face is missing, not square, or of another size.
    explicit Cubemap(std::array<std::shared_ptr<Texture>, 6> faces, std::string name = {});
    ~Cubemap();
    Cubemap(const Cubemap&) = delete;
    Cubemap& operator=(const Cubemap&) = delete;

    const std::array<std::shared_ptr<Texture>, 6>& Faces() const { return faces_; }
    const std::string& Name() const { return name_; }
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }
    Texture::Gpu& GpuState() const { return gpu_; }

private:
    std::array<std::shared_ptr<Texture>, 6> faces_;
    std::string name_;
    uint64_t version_ = 1;
    mutable Texture::Gpu gpu_;
};

}  // namespace pm
