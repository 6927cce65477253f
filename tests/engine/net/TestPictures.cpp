/*
 * Builds the pixel patterns and encoded pictures that the tests feed to the decoder and the
 * loopback server. PatternRgba makes the source pixels, the PNG functions share Encode through
 * libspng, and EncodeJpeg uses TurboJPEG. WithPngSize then patches a finished PNG so that its
 * header lies. An encoder failure throws, so a test never goes on with an empty picture.
 */
#include "tests/engine/net/TestPictures.h"

#include <spng.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace pm::testing {

std::vector<std::uint8_t> PatternRgba(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The divisor is at least 1, so a picture one pixel wide does not divide by zero. With
            // width 7, x = 3 gives 765 / 6 = 127 and x = 6 gives 255.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = static_cast<std::uint8_t>((x + y) & 0xff);
            // Alpha falls from 255 in the top row to 55 in the bottom one.
            p[3] = static_cast<std::uint8_t>(255 - (y * 200 / std::max(1, height - 1)));
        }
    }
    return rgba;
}

namespace {

// The pixels must be tightly packed 8-bit samples in the layout of colorType, because SPNG_FMT_PNG
// takes them as they are.
std::vector<std::uint8_t> Encode(int width, int height, std::uint8_t colorType,
                                 const std::vector<std::uint8_t>& pixels) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = colorType;
    spng_set_ihdr(ctx, &ihdr);
    int err = spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t length = 0;
    // The buffer now belongs to the caller, so it outlives the context and is released with
    // free().
    void* buffer = err ? nullptr : spng_get_png_buffer(ctx, &length, &err);
    spng_ctx_free(ctx);
    if (!buffer) throw std::runtime_error(std::string("test PNG encoding failed: ") + spng_strerror(err));
    std::vector<std::uint8_t> png(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
    std::free(buffer);
    return png;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    return Encode(width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, rgba);
}

std::vector<std::uint8_t> EncodeGreyPng(int width, int height, const std::vector<std::uint8_t>& grey) {
    return Encode(width, height, SPNG_COLOR_TYPE_GRAYSCALE, grey);
}

std::vector<std::uint8_t> EncodeJpeg(int width, int height, const std::vector<std::uint8_t>& rgba,
                                     bool progressive) {
    tjhandle tj = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    // Pitch 0 means tightly packed rows. Full chroma resolution and quality 95 keep the loss small
    // enough for a tolerance check.
    int rc = tjCompress2(tj, rgba.data(), width, 0, height, TJPF_RGBA, &buffer, &length, TJSAMP_444, 95,
                         flags);
    tjDestroy(tj);
    if (rc != 0) throw std::runtime_error("test JPEG encoding failed");
    std::vector<std::uint8_t> jpeg(buffer, buffer + length);
    tjFree(buffer);
    return jpeg;
}

std::vector<std::uint8_t> WithPngSize(std::vector<std::uint8_t> png, std::uint32_t width,
                                      std::uint32_t height) {
    // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), ...; CRC covers type+data.
    auto put = [&](std::size_t at, std::uint32_t v) {
        // PNG integers are big-endian: 65535 is written as 00 00 ff ff.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    // Has to follow both writes. The 17 bytes are the type (4) and the IHDR data (13) from offset
    // 12, so the checksum sits at 12 + 17 = 29.
    put(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

}  // namespace pm::testing
