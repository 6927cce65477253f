// The list parsing, kept apart from the rest of IconAd so that the fuzz target needs only JSON.
#include <fmt/format.h>

#include "engine/net/JsonText.h"
#include "game/promo/IconAd.h"

namespace pm::game {
namespace {

// A value as it may appear in a log line: short, and one line.
std::string Shown(const nlohmann::json& value) {
    constexpr std::size_t kMax = 40;
    // Indent -1 keeps the dump on one line, and the replace handler substitutes invalid UTF-8,
    // which would otherwise make dump throw.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

// Moves one key into its field through `accept`, which writes the field just when the type fits
// and returns whether it did. An absent key passes silently; a wrong type adds a note and leaves
// the field untouched.
template <class Field, class Accept>
void Take(const nlohmann::json& object, const char* key, const char* wanted, Accept accept, Field& field,
          std::vector<std::string>& ignored) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!accept(*it, field)) ignored.push_back(fmt::format("\"{}\" holds {}, not {}", key, Shown(*it), wanted));
}

bool AsString(const nlohmann::json& value, std::string& field) {
    if (!value.is_string()) return false;
    field = value.get<std::string>();
    return true;
}

// No conversion is made: 1 and "true" are both refused.
bool AsBool(const nlohmann::json& value, bool& field) {
    if (!value.is_boolean()) return false;
    field = value.get<bool>();
    return true;
}

// Accepts whole numbers within 32 bits: 2147483647 passes, 2147483648 is refused, and so is 3.0,
// which JSON parsing stores as a float.
bool AsInt32(const nlohmann::json& value, std::int32_t& field) {
    // Must come before the signed branch, because is_number_integer is also true for unsigned
    // values. Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT32_MAX)) return false;
        field = static_cast<std::int32_t>(n);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const auto n = value.get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    field = static_cast<std::int32_t>(n);
    return true;
}

}  // namespace

// Fails on text that does not parse or is not an object. Wrong field types are not failures: they
// go to `ignored`, and even "{}" yields a record with every field at its default.
IconAdParse IconAd::CreateIconFromJSON(std::string_view jsonString) {
    IconAdParse out;
    ParsedJson parsed = ParseJson(jsonString);
    if (!parsed) {
        out.error = parsed.error;
        return out;
    }
    const nlohmann::json& object = *parsed.value;
    if (!object.is_object()) {
        out.error = fmt::format("it is {}, not a JSON object", Shown(object));
        return out;
    }
    IconAd ad;
    Take(object, "id", "a 32-bit integer", AsInt32, ad.id, out.ignored);
    Take(object, "bundle_id", "a string", AsString, ad.bundle_id, out.ignored);
    Take(object, "image_url", "a string", AsString, ad.image_url, out.ignored);
    Take(object, "active", "true or false", AsBool, ad.active, out.ignored);
    Take(object, "image_link", "a string", AsString, ad.image_link, out.ignored);
    Take(object, "hit_link", "a string", AsString, ad.hit_link, out.ignored);
    out.ad = std::move(ad);
    return out;
}

// Cuts the text at each "}" and parses the pieces one by one. For [{"id":1},{"id":2}] the pieces
// are [{"id":1 and ,{"id":2 and the leftover "]" ends the loop. A body without any "}", such as
// "[]", gives no records and still counts as complete.
IconAdList ParseIconAdList(std::string_view body, std::size_t maxRecords) {
    IconAdList list;
    // Every piece before a "}" is one record with one character (the "[" or the ",") before it; what
    // follows the last "}" is the end of the array and is not read.
    std::size_t start = 0;
    for (std::size_t piece = 0;; ++piece) {
        const std::size_t close = body.find('}', start);
        if (close == std::string_view::npos) break;
        // Tested after another "}" has been found, so a list of exactly maxRecords gets no note.
        // Stopping here still leaves the list marked complete.
        if (list.records.size() == maxRecords) {
            list.notes.push_back(fmt::format("only the first {} records are read; the rest of the list is ignored",
                                             maxRecords));
            break;
        }
        const std::string_view text = body.substr(start, close - start);
        start = close + 1;
        // Guards the substr(1) below, which throws on an empty view.
        if (text.empty()) {
            list.error = fmt::format("record {} is empty: a \"}}\" directly follows the previous one", piece + 1);
            return list;
        }
        // Drops the leading "[" or "," and puts back the "}" that the search stopped at.
        IconAdParse parsed = IconAd::CreateIconFromJSON(std::string(text.substr(1)) + "}");
        // Records read before the bad piece stay in the list, but `complete` remains false, so
        // callers must check it.
        if (!parsed.ad) {
            list.error = fmt::format("record {} is not one flat JSON object ({})", piece + 1, parsed.error);
            return list;
        }
        for (const std::string& note : parsed.ignored)
            list.notes.push_back(fmt::format("record {}: {}; the field keeps its default", piece + 1, note));
        list.records.push_back(std::move(*parsed.ad));
    }
    list.complete = true;
    return list;
}

}  // namespace pm::game
