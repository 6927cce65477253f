/*
 * Turns text into a JSON value in steps that go from cheap to costly: a size check, a scan that
 * builds no values, and the real parse. Text refused at one step does not reach the next. When the
 * scan fails, ParseJson asks DepthCheck whether nesting or syntax was the cause.
 */
#include "engine/net/JsonText.h"

#include <fmt/format.h>

namespace pm {
namespace {

// A first pass that builds nothing: it only watches the nesting depth, so that a hostile text of
// a million brackets is refused before any value tree is built for it.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int maxDepth) : maxDepth_(maxDepth) {}

    // The parser goes on while callbacks return true and stops at the first false, so plain
    // values, which add no depth, return true.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        error_ = e.what();
        return false;
    }

    bool TooDeep() const { return tooDeep_; }
    const std::string& Error() const { return error_; }

private:
    // Counts the container being opened: with a maximum of 2, [[1]] passes and the third bracket
    // of [[[ stops the scan. Leave counts down again, so [[],[]] reaches only 2.
    bool Enter() {
        if (++depth_ > maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool Leave() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::string error_;
};

}  // namespace

ParsedJson ParseJson(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return {std::nullopt, fmt::format("JSON text is {} bytes, more than the {} accepted; send a "
                                          "shorter text",
                                          text.size(), limits.maxBytes)};
    }
    DepthCheck check(limits.maxDepth);
    if (!nlohmann::json::sax_parse(text, &check)) {
        // Asked first because a stop in Enter is not a parse error and leaves Error() empty.
        if (check.TooDeep()) {
            return {std::nullopt, fmt::format("JSON text nests arrays and objects deeper than {} "
                                              "levels; send a flatter text",
                                              limits.maxDepth)};
        }
        return {std::nullopt, fmt::format("JSON text is not valid: {}; send one complete JSON value",
                                          check.Error())};
    }
    // No callback, and false for exceptions: a failure comes back as a discarded value instead of
    // a throw.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return {std::nullopt, "JSON text is not valid; send one complete JSON value"};
    }
    return {std::move(value), {}};
}

}  // namespace pm
