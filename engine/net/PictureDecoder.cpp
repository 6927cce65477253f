/*
 * Turns an encoded picture into RGBA pixels, or into an error text that says what to send instead.
 * DecodePicture checks the limits and the encoded size, then picks DecodePng or DecodeJpeg by the
 * leading bytes. Both decoders check the header's dimensions before they allocate pixels, so a
 * tiny file that claims a huge size costs no pixel memory. No state is kept between calls; each
 * decoder handle lives for one call and is freed on every return path.
 */
#include "engine/net/Picture.h"

#include <fmt/format.h>
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <memory>

namespace pm {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool StartsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    // The size test must come first: std::equal reads prefix.size() bytes from the input, which
    // may be shorter.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

DecodedPicture Fail(std::string error) {
    return DecodedPicture{std::nullopt, std::move(error)};
}

std::string SizeRule(const PictureLimits& limits) {
    return fmt::format("send a PNG or JPEG of at most {}x{} pixels and {} bytes", limits.maxWidth,
                       limits.maxHeight, limits.maxBytes);
}

DecodedPicture DecodePng(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) return Fail("PNG picture: out of memory for the decoder");
    // Chunk data we keep (text, ICC profiles...) can never exceed the encoded size we accept.
    spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(limits.maxWidth),
                          static_cast<std::uint32_t>(limits.maxHeight));
    // The first value caps a single chunk, the second the total kept in memory.
    spng_set_chunk_limits(ctx.get(), limits.maxBytes, limits.maxBytes);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

    spng_ihdr ihdr{};
    // The limits have to be set before this call, because reading the header is what tests the
    // width and height against them.
    if (int err = spng_get_ihdr(ctx.get(), &ihdr)) {
        if (err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT) {
            return Fail(fmt::format("PNG picture is larger than {}x{} pixels; {}", limits.maxWidth,
                                    limits.maxHeight, SizeRule(limits)));
        }
        return Fail(fmt::format("PNG picture has a broken header ({}); {}", spng_strerror(err),
                                SizeRule(limits)));
    }
    std::size_t size = 0;
    if (int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) {
        return Fail(fmt::format("PNG picture cannot be converted to RGBA ({}); {}", spng_strerror(err),
                                SizeRule(limits)));
    }
    Picture picture;
    picture.width = static_cast<int>(ihdr.width);
    picture.height = static_cast<int>(ihdr.height);
    // Four bytes per pixel: a 1024x1024 picture needs 4,194,304 bytes.
    picture.rgba.resize(size);
    // SPNG_DECODE_TRNS applies the transparency a PNG may store apart from its pixels; without it
    // such pictures would come out opaque.
    if (int err = spng_decode_image(ctx.get(), picture.rgba.data(), size, SPNG_FMT_RGBA8,
                                    SPNG_DECODE_TRNS)) {
        return Fail(fmt::format("PNG picture is damaged or truncated ({}); {}", spng_strerror(err),
                                SizeRule(limits)));
    }
    return DecodedPicture{std::move(picture), {}};
}

DecodedPicture DecodeJpeg(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
    std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitDecompress(), &tjDestroy);
    if (!tj) return Fail("JPEG picture: out of memory for the decoder");
    // TurboJPEG takes a non-const pointer but does not write through it.
    auto* data = const_cast<unsigned char*>(bytes.data());
    auto length = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, length, &width, &height, &subsampling, &colorspace) != 0) {
        return Fail(fmt::format("JPEG picture has a broken header ({}); {}", tjGetErrorStr2(tj.get()),
                                SizeRule(limits)));
    }
    if (width <= 0 || height <= 0) {
        return Fail(fmt::format("JPEG picture has a broken header (no picture size); {}", SizeRule(limits)));
    }
    // Unlike the PNG path, where the library enforces the limits, TurboJPEG only reports the size,
    // so it is compared here, before the allocation.
    if (width > limits.maxWidth || height > limits.maxHeight) {
        return Fail(fmt::format("JPEG picture is {}x{} pixels; {}", width, height, SizeRule(limits)));
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    // Widened before multiplying: 30000 x 30000 x 4 is 3,600,000,000, which does not fit in an
    // int. The pitch of 0 passed below means rows are packed without padding, matching this size.
    picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A warning means the data was damaged and the decoder guessed: refuse rather than show garbage.
    // The scan limit stops progressive files built to take minutes to decode.
    if (tjDecompress2(tj.get(), data, length, picture.rgba.data(), width, 0, height, TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        return Fail(fmt::format("JPEG picture is damaged or truncated ({}); {}",
                                tjGetErrorStr2(tj.get()), SizeRule(limits)));
    }
    return DecodedPicture{std::move(picture), {}};
}

}  // namespace

DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits) {
    // The decoders rely on positive limits: DecodePng casts them to unsigned, where -1 would
    // become 4,294,967,295.
    if (limits.maxWidth <= 0 || limits.maxHeight <= 0 || limits.maxBytes == 0) {
        return Fail(fmt::format("picture limits {}x{} pixels and {} bytes leave nothing to decode; give "
                                "each limit a positive value",
                                limits.maxWidth, limits.maxHeight, limits.maxBytes));
    }
    if (bytes.empty()) return Fail(fmt::format("picture is empty; {}", SizeRule(limits)));
    if (bytes.size() > limits.maxBytes) {
        return Fail(fmt::format("picture is {} bytes; {}", bytes.size(), SizeRule(limits)));
    }
    // The content decides the format; no file name or content type is consulted.
    if (StartsWith(bytes, kPngSignature)) return DecodePng(bytes, limits);
    constexpr std::uint8_t kJpegStart[3] = {0xff, 0xd8, 0xff};
    if (StartsWith(bytes, kJpegStart)) return DecodeJpeg(bytes, limits);

    std::string start;
    // Shows up to four leading bytes to help identify what was really sent: a page beginning with
    // "<htm" gives " 3c 68 74 6d". Shorter input lists just the bytes it has.
    for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) start += fmt::format(" {:02x}", bytes[i]);
    return Fail(fmt::format("picture is neither PNG nor JPEG (it starts with bytes{}); {}", start,
                            SizeRule(limits)));
}

}  // namespace pm
