/*
 * Holds RGBA8 pictures in memory, tracks whether the GPU's copy of them is current, encodes them
 * as PNG and groups six into a cube. Changing pixels does not mark the GPU copy stale; Apply does,
 * by raising the version that Uploaded compares. A texture may have no pixels in memory, from the
 * start or after ReleasePixels, so the reading and writing methods check for them first. GL names
 * are tied to the context generation that made them.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "engine/platform/GlFunctions.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace pm {

Texture::Texture(int width, int height, GpuOnly, std::string name)
    : width_(width), height_(height), name_(std::move(name)) {
    // The other constructors delegate here, so a bad size is refused before any pixels are
    // allocated. The largest picture takes 16384 * 16384 * 4 bytes, 1 GiB.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw RenderError(fmt::format("Texture \"{}\" cannot be {}x{}: each side must be 1..16384", name_, width, height));
}

Texture::Texture(int width, int height, std::string name) : Texture(width, height, GpuOnly{}, std::move(name)) {
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : Texture(width, height, GpuOnly{}, std::move(name)) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    // The delegated constructor has finished by now, so this throw runs the destructor; it finds
    // no GL name and does nothing.
    if (rgba.size() != bytes)
        throw RenderError(fmt::format("Texture \"{}\" of {}x{} needs {} bytes of RGBA pixels, was given {}", name_,
                                      width_, height_, bytes, rgba.size()));
    pixels_ = std::move(rgba);
}

Texture::~Texture() {
    // A name from an earlier context means nothing in the current one, where the same number may
    // belong to another texture.
    if (gpu_.name && gl::Loaded() && gpu_.context == gl::Generation()) gl::DeleteTextures(1, &gpu_.name);
}

void Texture::RequirePixels() const {
    // Sides are at least 1, so a texture with pixels holds at least 4 bytes and empty can stand
    // for GPU only.
    if (pixels_.empty())
        throw RenderError(fmt::format("Texture \"{}\" lives on the GPU only (a render target's colour, or pixels released "
                                      "once uploaded) and has no pixels in memory; read it back with "
                                      "RenderDevice::ReadPixels",
                                      name_));
}

bool Texture::Uploaded() const {
    // After an upload at version 1, Apply makes it 2 and this returns false until version 2 is
    // uploaded. A SetPixel without Apply goes unnoticed.
    return gpu_.name && gpu_.version == version_ && gpu_.context == gl::Generation();
}

void Texture::ReleasePixels() {
    if (!Uploaded())
        throw RenderError(fmt::format("Texture \"{}\" cannot release its pixels before they are uploaded", name_));
    pixels_ = std::vector<uint8_t>();  // assigning {} would keep the capacity
}

// Byte offset of a pixel's red channel: in a picture 10 wide, (3, 2) gives (2 * 10 + 3) * 4 = 92.
size_t Texture::Index(int x, int y) const {
    RequirePixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw RenderError(fmt::format("Pixel ({}, {}) is outside texture \"{}\" of {}x{}", x, y, name_, width_, height_));
    return (static_cast<size_t>(y) * width_ + x) * 4;
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
    const size_t i = Index(x, y);
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, glm::u8vec4 rgba) {
    const size_t i = Index(x, y);
    pixels_[i] = rgba.r;
    pixels_[i + 1] = rgba.g;
    pixels_[i + 2] = rgba.b;
    pixels_[i + 3] = rgba.a;
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined.
    // Rounding stores 0.999 (254.745) as 255, where truncation would give 254.
    SetPixel(x, y, glm::u8vec4(glm::round(glm::clamp(color, 0.0f, 1.0f) * 255.0f)));
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    // Without this check a GPU-only texture would accept an empty vector, as both sizes would be
    // 0.
    RequirePixels();
    if (rgba.size() != pixels_.size())
        throw RenderError(fmt::format("Texture \"{}\" of {}x{} needs {} bytes of RGBA pixels, was given {}", name_,
                                      width_, height_, pixels_.size(), rgba.size()));
    pixels_ = std::move(rgba);
}

void Texture::Fill(glm::u8vec4 rgba) {
    RequirePixels();
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = rgba.r;
        pixels_[i + 1] = rgba.g;
        pixels_[i + 2] = rgba.b;
        pixels_[i + 3] = rgba.a;
    }
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
    if (!texture.HasPixels())
        throw RenderError(fmt::format("Cannot encode texture \"{}\" as PNG: it lives on the GPU only; read it back first",
                                      texture.Name()));
    std::vector<uint8_t> out;
    // stb takes a plain function pointer, so the lambda can capture nothing and gets the output
    // vector through ctx.
    auto append = [](void* ctx, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(ctx)->insert(static_cast<std::vector<uint8_t>*>(ctx)->end(), bytes,
                                                        bytes + size);
    };
    // Rows are already stored from the top, as PNG wants them, so no flip is needed; the last
    // argument is the bytes per row.
    if (!stbi_write_png_to_func(append, &out, texture.Width(), texture.Height(), 4, texture.Pixels().data(),
                                texture.Width() * 4))
        throw RenderError(fmt::format("Cannot encode texture \"{}\" as PNG", texture.Name()));
    return out;
}

void WritePng(const Texture& texture, const std::string& path) {
    const std::vector<uint8_t> png = EncodePng(texture);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a full disk may show up here. The test afterwards
    // covers a failed open, write or close alike.
    file.close();
    if (!file) throw RenderError(fmt::format("Cannot write the PNG file {}: check that its folder exists and is writable", path));
}

}  // namespace pm

namespace pm {

Cubemap::Cubemap(std::array<std::shared_ptr<Texture>, 6> faces, std::string name)
    : faces_(std::move(faces)), name_(std::move(name)) {
    // Null is checked before the face is used, and face 0 passes first, so later faces can be
    // measured against it.
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (!faces_[i]) throw RenderError(fmt::format("Cubemap \"{}\" lacks face {}", name_, i));
        if (!faces_[i]->HasPixels())
            throw RenderError(fmt::format("Cubemap \"{}\": face {} (\"{}\") lives on the GPU only; faces need pixels",
                                          name_, i, faces_[i]->Name()));
        if (faces_[i]->Width() != faces_[i]->Height() || faces_[i]->Width() != faces_[0]->Width())
            throw RenderError(fmt::format("Cubemap \"{}\": face {} is {}x{}, every face must be square and {}x{}", name_, i,
                                          faces_[i]->Width(), faces_[i]->Height(), faces_[0]->Width(), faces_[0]->Width()));
    }
}

Cubemap::~Cubemap() {
    // This name is the cube's own; the faces delete theirs in their own destructors.
    if (gpu_.name && gl::Loaded() && gpu_.context == gl::Generation()) gl::DeleteTextures(1, &gpu_.name);
}

}  // namespace pm
