#pragma once
// What must hold for any input at all, shared by the fuzz targets and the corpus replay test:
// an input is either accepted with a consistent result or refused with a message.
#include "engine/net/JsonText.h"
#include "engine/net/Picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pm::fuzz {

struct Outcome {
    bool accepted = false;
    std::string broken;  // empty when the result was consistent
};

inline Outcome CheckPicture(std::span<const std::uint8_t> bytes) {
    const PictureLimits limits;
    DecodedPicture decoded = DecodePicture(bytes, limits);
    if (!decoded) return {false, decoded.error.empty() ? "refused without a message" : ""};
    const Picture& p = *decoded.picture;
    if (p.width <= 0 || p.height <= 0 || p.width > limits.maxWidth || p.height > limits.maxHeight) {
        return {true, "accepted a picture outside the size limits"};
    }
    if (p.rgba.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4) {
        return {true, "pixel buffer does not match the picture's size"};
    }
    if (!decoded.error.empty()) return {true, "accepted with an error message"};
    return {true, ""};
}

inline Outcome CheckJson(std::string_view text) {
    ParsedJson parsed = ParseJson(text);
    if (!parsed) return {false, parsed.error.empty() ? "refused without a message" : ""};
    // What we accept must survive being written out and read back unchanged.
    const std::string written = parsed.value->dump();
    ParsedJson again = ParseJson(written, JsonLimits{written.size(), JsonLimits{}.maxDepth});
    if (!again || *again.value != *parsed.value) return {true, "accepted text does not round-trip"};
    return {true, ""};
}

}  // namespace pm::fuzz
