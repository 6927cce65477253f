#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

// Caps for JSON that arrives from a server: its size and how deeply arrays and objects may nest.
struct JsonLimits {
    std::size_t maxBytes = 256 * 1024;
    int maxDepth = 32;
};

struct ParsedJson {
    std::optional<nlohmann::json> value;
    // Empty on success; otherwise where and why the text was refused.
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

// Parses one complete JSON text (strict: no comments, no trailing data, valid UTF-8). Never throws.
ParsedJson ParseJson(std::string_view text, const JsonLimits& limits = {});

}  // namespace pm
