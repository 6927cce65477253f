#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm {

// A decoded picture: RGBA, 8 bits a channel, rows top-down, width * height * 4 bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// What a picture may cost before we decode it. Downloaded pictures are hostile until decoded: the
// caps hold both for the encoded bytes and for the pixels they claim.
struct PictureLimits {
    int maxWidth = 1024;
    int maxHeight = 1024;
    std::size_t maxBytes = 1024 * 1024;
};

struct DecodedPicture {
    std::optional<Picture> picture;
    // Empty on success; otherwise why the bytes were refused and what would be accepted.
    std::string error;

    explicit operator bool() const { return picture.has_value(); }
};

// Decodes a PNG or a JPEG into RGBA8. Never throws; anything outside the limits, any other format and
// any damage (truncation, bad checksums, decoder warnings) is an error.
DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {});

}  // namespace pm
