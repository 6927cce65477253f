/*
 * Keeps a list of typed keys and a map of their current values, filled in layers: Register stores
 * the default, then LoadFile and ApplyOverrides replace it with what the file and the command line
 * give. Keys have to be registered before either loader runs, since an unknown name is an error.
 * Both loaders convert the input to the key's type, pass it through Refusal, and set results aside
 * until the whole input has been checked, so a failed load leaves values_ as it was. Mistakes in
 * the code throw std::logic_error, mistakes in the user's input SettingsError.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <toml++/toml.h>

namespace pm {
namespace {

const char* TypeName(SettingType type) {
    switch (type) {
        case SettingType::Int: return "an integer";
        case SettingType::Float: return "a number";
        case SettingType::Bool: return "a boolean (true or false)";
        case SettingType::String: return "a string";
    }
    return "?";
}

// Strings are quoted so that an empty one, or one with spaces, can still be seen in a message.
std::string Render(const SettingValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return fmt::format("\"{}\"", v);
            } else {
                return fmt::format("{}", v);
            }
        },
        value);
}

// Int bounds are stored as doubles; casting them back prints whole numbers, as in 320..7680.
std::string Accepts(const SettingKey& key) {
    switch (key.type) {
        case SettingType::Int:
            return fmt::format("{}..{}", static_cast<std::int64_t>(key.min), static_cast<std::int64_t>(key.max));
        case SettingType::Float: return fmt::format("{}..{}", key.min, key.max);
        case SettingType::Bool: return "true, false";
        case SettingType::String: return key.allowed.empty() ? "any" : fmt::format("{}", fmt::join(key.allowed, ", "));
    }
    return "?";
}

// Why the key refuses a value of its own type, or nothing.
std::optional<std::string> Refusal(const SettingKey& key, const SettingValue& value) {
    // A bool matches none of the branches below and is accepted as it is.
    bool ok = true;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        // Compared as doubles, which is exact for integers up to 2^53 in size, far above the
        // ranges registered in this file.
        ok = static_cast<double>(*i) >= key.min && static_cast<double>(*i) <= key.max;
    } else if (const auto* f = std::get_if<double>(&value)) {
        ok = *f >= key.min && *f <= key.max;  // false for NaN too
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        ok = key.allowed.empty() || std::find(key.allowed.begin(), key.allowed.end(), *s) != key.allowed.end();
    }
    if (ok) return std::nullopt;
    // For a window.width of 100 this reads: "window.width" must be in 320..7680 (found 100).
    return fmt::format("\"{}\" must be {} {} (found {})", key.name, key.type == SettingType::String ? "one of" : "in",
                       Accepts(key), Render(value));
}

// Gives nothing when the node has the wrong type; the range is left to Refusal. An Int key does
// not take 60.0, because value_exact converts nothing, while a Float key takes the integer 2 as
// 2.0.
std::optional<SettingValue> FromToml(const SettingKey& key, const toml::node& node) {
    switch (key.type) {
        case SettingType::Int:
            if (const auto v = node.value_exact<std::int64_t>()) return *v;
            break;
        case SettingType::Float:
            if (node.is_number()) return *node.value<double>();
            break;
        case SettingType::Bool:
            if (const auto v = node.value_exact<bool>()) return *v;
            break;
        case SettingType::String:
            if (const auto v = node.value_exact<std::string>()) return *v;
            break;
    }
    return std::nullopt;
}

// The whole text must be used up: for "12x" from_chars stops at the x, so ptr is not end and the
// text is refused, as is a leading space or plus sign. A number too large for the type is refused
// through ec.
std::optional<SettingValue> FromText(const SettingKey& key, std::string_view text) {
    const char* end = text.data() + text.size();
    switch (key.type) {
        case SettingType::Int: {
            std::int64_t v = 0;
            const auto result = std::from_chars(text.data(), end, v);
            if (result.ec == std::errc() && result.ptr == end && !text.empty()) return v;
            break;
        }
        case SettingType::Float: {
            double v = 0;
            // "nan" parses as a number here; it is Refusal that turns it down.
            const auto result = std::from_chars(text.data(), end, v);
            if (result.ec == std::errc() && result.ptr == end && !text.empty()) return v;
            break;
        }
        case SettingType::Bool:
            if (text == "true") return true;
            if (text == "false") return false;
            break;
        case SettingType::String: return std::string(text);
    }
    return std::nullopt;
}

const char* TomlTypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a float";
        case toml::node_type::boolean: return "a boolean";
        default: return "a date or time";
    }
}

}  // namespace

SettingKey SettingKey::Int(std::string name, std::int64_t defaultValue, std::int64_t min, std::int64_t max,
                           std::string doc) {
    // The braces fill SettingKey by position, here and in the three functions below, so a change
    // in the order of its fields has to be made in all four.
    return {std::move(name), SettingType::Int, defaultValue, std::move(doc), static_cast<double>(min),
            static_cast<double>(max), {}};
}

SettingKey SettingKey::Float(std::string name, double defaultValue, double min, double max, std::string doc) {
    return {std::move(name), SettingType::Float, defaultValue, std::move(doc), min, max, {}};
}

SettingKey SettingKey::Bool(std::string name, bool defaultValue, std::string doc) {
    return {std::move(name), SettingType::Bool, defaultValue, std::move(doc), 0.0, 0.0, {}};
}

SettingKey SettingKey::String(std::string name, std::string defaultValue, std::vector<std::string> allowed,
                              std::string doc) {
    return {std::move(name), SettingType::String, std::move(defaultValue), std::move(doc), 0.0, 0.0, std::move(allowed)};
}

void Settings::Register(SettingKey key) {
    if (key.name.empty() || key.name.front() == '.' || key.name.back() == '.' ||
        key.name.find("..") != std::string::npos)
        throw std::logic_error(fmt::format("setting name \"{}\" is not a dotted name", key.name));
    // One name may not be a dotted prefix of another, because in the file it would have to be a
    // value and a table at once. "window" clashes with "window.width", but not with
    // "windows.width", since the dot is part of the comparison.
    for (const auto& other : keys_) {
        const auto& [shorter, longer] = std::minmax(other.name, key.name, [](const auto& a, const auto& b) {
            return a.size() < b.size();
        });
        if (other.name == key.name || longer.starts_with(shorter + "."))
            throw std::logic_error(fmt::format("setting \"{}\" clashes with \"{}\"", key.name, other.name));
    }
    // Works because SettingType and the alternatives of SettingValue are listed in the same order;
    // reordering one without the other breaks this check.
    if (key.defaultValue.index() != static_cast<std::size_t>(key.type))
        throw std::logic_error(fmt::format("setting \"{}\" has a default of another type", key.name));
    if (const auto why = Refusal(key, key.defaultValue))
        throw std::logic_error(fmt::format("setting \"{}\" refuses its own default: {}", key.name, *why));
    // The value is stored before the key is moved from, as the move may empty key.name. Value
    // relies on each registered key having an entry here.
    values_.insert_or_assign(key.name, key.defaultValue);
    keys_.push_back(std::move(key));
}

// The pointer is into keys_, so it holds only until the next Register, which may move the vector's
// elements.
const SettingKey* Settings::Find(std::string_view name) const {
    for (const auto& key : keys_)
        if (key.name == name) return &key;
    return nullptr;
}

void Settings::LoadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A path that cannot be examined counts as missing too, because the error code is not looked
    // at.
    if (!std::filesystem::exists(file, ec)) return;
    const std::string where = file.string();
    toml::table table;
    try {
        table = toml::parse_file(where);
    } catch (const toml::parse_error& e) {
        throw SettingsError(fmt::format("{}:{}: {}; fix the file, or remove it to use the defaults", where,
                                        e.source().begin.line, e.description()));
    }

    std::vector<std::string> errors;
    std::map<std::string, SettingValue, std::less<>> found;
    // Flattens nested tables into dotted names: max_bytes inside [log] is reached with the prefix
    // "log." and looked up as "log.max_bytes". The lambda takes itself as a parameter because it
    // cannot call itself by name.
    auto walk = [&](auto& self, const toml::table& t, const std::string& prefix) -> void {
        for (const auto& [tomlKey, node] : t) {
            const std::string name = prefix + std::string(tomlKey.str());
            const auto line = tomlKey.source().begin.line;
            const SettingKey* key = Find(name);
            // A table is entered only if some registered key lies inside it. Otherwise the table
            // is reported once as an unknown key, without an error for each entry. A table
            // standing where a registered key expects a value goes on to FromToml and is refused
            // there for its type.
            if (!key && node.is_table()) {
                const bool hasKeysInside = std::any_of(keys_.begin(), keys_.end(), [&](const SettingKey& k) {
                    return k.name.starts_with(name + ".");
                });
                if (hasKeysInside) {
                    self(self, *node.as_table(), name + ".");
                    continue;
                }
            }
            if (!key) {
                errors.push_back(fmt::format("{}:{}: unknown key \"{}\" (docs/settings.md lists every key)", where,
                                             line, name));
                continue;
            }
            const auto value = FromToml(*key, node);
            if (!value) {
                errors.push_back(fmt::format("{}:{}: \"{}\" must be {}, not {}", where, line, name,
                                             TypeName(key->type), TomlTypeName(node)));
            } else if (const auto why = Refusal(*key, *value)) {
                errors.push_back(fmt::format("{}:{}: {}", where, line, *why));
            } else {
                found.insert_or_assign(name, *value);
            }
        }
    };
    walk(walk, table, "");
    if (!errors.empty()) throw SettingsError(fmt::format("{}", fmt::join(errors, "\n")));
    // Reached only when nothing was refused; keys that the file does not mention keep the value
    // they had.
    for (auto& [name, value] : found) values_.insert_or_assign(name, std::move(value));
}

void Settings::ApplyOverrides(const std::vector<std::string>& assignments) {
    std::vector<std::string> errors;
    // A vector, not a map, so that the order of the command line is kept: when a key is given
    // twice, the later value is stored last and wins.
    std::vector<std::pair<std::string, SettingValue>> found;
    for (const auto& assignment : assignments) {
        // Split at the first '=', so a value may contain more of them: "a.b=x=y" sets a.b to
        // "x=y". With nothing after the '=' the text is empty, which number and boolean keys
        // refuse.
        const auto eq = assignment.find('=');
        if (eq == std::string::npos) {
            errors.push_back(fmt::format("--set {}: expected KEY=VALUE", assignment));
            continue;
        }
        const std::string name = assignment.substr(0, eq);
        const std::string_view text = std::string_view(assignment).substr(eq + 1);
        const SettingKey* key = Find(name);
        if (!key) {
            errors.push_back(
                fmt::format("--set {}: unknown key \"{}\" (docs/settings.md lists every key)", assignment, name));
        } else if (const auto value = FromText(*key, text); !value) {
            errors.push_back(fmt::format("--set {}: \"{}\" must be {}", assignment, name, TypeName(key->type)));
        } else if (const auto why = Refusal(*key, *value)) {
            errors.push_back(fmt::format("--set {}: {}", assignment, *why));
        } else {
            found.emplace_back(name, *value);
        }
    }
    // All bad assignments are reported together, one to a line, before any value changes.
    if (!errors.empty()) throw SettingsError(fmt::format("{}", fmt::join(errors, "\n")));
    for (auto& [name, value] : found) values_.insert_or_assign(name, std::move(value));
}

const SettingValue& Settings::Value(std::string_view name, SettingType type) const {
    const SettingKey* key = Find(name);
    if (!key) throw std::logic_error(fmt::format("setting \"{}\" is not registered", name));
    // Checked here so that std::get in the getters always finds the alternative it asks for. An
    // Int key is not readable through GetFloat; there is no conversion.
    if (key->type != type)
        throw std::logic_error(fmt::format("setting \"{}\" is a {}, not a {}", name, TypeName(key->type), TypeName(type)));
    // The lookup cannot miss: Register adds a value for each key, and nothing removes one.
    return values_.find(name)->second;
}

std::int64_t Settings::GetInt(std::string_view name) const {
    return std::get<std::int64_t>(Value(name, SettingType::Int));
}
double Settings::GetFloat(std::string_view name) const { return std::get<double>(Value(name, SettingType::Float)); }
bool Settings::GetBool(std::string_view name) const { return std::get<bool>(Value(name, SettingType::Bool)); }
// The reference is to the stored value itself, so a later load or override changes the text behind
// it; copy it to keep the old one.
const std::string& Settings::GetString(std::string_view name) const {
    return std::get<std::string>(Value(name, SettingType::String));
}

// Rows come in the order of registration. Cells are not escaped, so a '|' or a line break in a doc
// text or an allowed value would break the table.
std::string Settings::RenderTable() const {
    std::string out = "| Key | Type | Default | Accepts | Meaning |\n|---|---|---|---|---|\n";
    // Indexed by SettingType, so the names must stay in the enum's order.
    static constexpr const char* kTypes[] = {"int", "float", "bool", "string"};
    for (const auto& key : keys_) {
        out += fmt::format("| `{}` | {} | `{}` | {} | {} |\n", key.name, kTypes[static_cast<int>(key.type)],
                           Render(key.defaultValue), Accepts(key), key.doc);
    }
    return out;
}

// Call it once for each Settings: a second call throws at the first key, whose name is already
// taken. Register also checks each default against its own limits, so a narrower range or a
// shorter list must still include the default.
void RegisterEngineSettings(Settings& settings) {
    // The default is 1 << 20 = 1048576 bytes, within a range of 4096 to 1 << 30 = 1073741824.
    settings.Register(SettingKey::Int("log.max_bytes", 1 << 20, 4096, 1 << 30,
                                      "Size cap of powdermud.log in the data folder; past it the file becomes "
                                      "powdermud.log.1 and a new one starts."));
    settings.Register(SettingKey::Bool("log.stderr", true, "Copy every log line to standard error."));
    // The lower bound has to be 0 for the default, which stands for "read the system", to be
    // accepted.
    settings.Register(SettingKey::Int("device.memory_mb", 0, 0, 1 << 20,
                                      "System memory in MB that the game sees; 0 reads it from /proc/meminfo."));
    settings.Register(SettingKey::String("device.network", "lan", {"none", "carrier", "lan"},
                                         "Network reachability the game sees: none, carrier (mobile data) or lan "
                                         "(Wi-Fi or cable)."));
    settings.Register(
        SettingKey::Int("app.target_frame_rate", 60, 1, 1000, "Frames per second the frame loop aims at."));
    settings.Register(SettingKey::Int("window.width", 1280, 320, 7680, "Width of the window (or of the offscreen screen) in pixels."));
    settings.Register(SettingKey::Int("window.height", 720, 180, 4320, "Height of the window (or of the offscreen screen) in pixels."));
    settings.Register(SettingKey::String("render.headless", "offscreen", {"offscreen", "none"},
                                         "What --headless draws with: offscreen (Mesa's software renderer, drawn when a "
                                         "screenshot asks) or none (nothing is ever drawn)."));
}

}  // namespace pm
