#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pm {

enum class SettingType { Int, Float, Bool, String };
using SettingValue = std::variant<std::int64_t, double, bool, std::string>;

// One key of the settings table: each layer registers its own before the file is read.
struct SettingKey {
    std::string name;  // dotted: "consent.region" is `region` in the file's [consent] table
    SettingType type = SettingType::Int;
    SettingValue defaultValue;
    std::string doc;  // one line, for docs/settings.md
    // Int and Float: the allowed range, inclusive. String: the allowed values (none listed: any).
    double min = 0.0;
    double max = 0.0;
    std::vector<std::string> allowed;

    static SettingKey Int(std::string name, std::int64_t defaultValue, std::int64_t min, std::int64_t max,
                          std::string doc);
    static SettingKey Float(std::string name, double defaultValue, double min, double max, std::string doc);
    static SettingKey Bool(std::string name, bool defaultValue, std::string doc);
    static SettingKey String(std::string name, std::string defaultValue, std::vector<std::string> allowed,
                             std::string doc);
};

// Refused settings: the message names each key, where it came from (the file's line, or --set) and
// what it accepts.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The registered keys and their values: defaults, then settings.toml, then --set overrides.
class Settings {
public:
    static constexpr const char* kFileName = "settings.toml";

    // Throws std::logic_error for a programming mistake: a name taken twice, a default it would refuse.
    void Register(SettingKey key);
    const std::vector<SettingKey>& Keys() const { return keys_; }

    // A missing file keeps the defaults. Every refused key of the file is listed in one SettingsError,
    // and then no value of the file is taken.
    void LoadFile(const std::filesystem::path& file);
    // `KEY=VALUE` from the command line, VALUE read by the key's type; applied in order, all or none.
    void ApplyOverrides(const std::vector<std::string>& assignments);

    // Asking for a key that is not registered, or as another type, is a programming mistake:
    // std::logic_error.
    std::int64_t GetInt(std::string_view name) const;
    double GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    const std::string& GetString(std::string_view name) const;

    // The Markdown table of the registered keys that docs/settings.md carries.
    std::string RenderTable() const;

private:
    const SettingKey* Find(std::string_view name) const;
    const SettingValue& Value(std::string_view name, SettingType type) const;

    std::vector<SettingKey> keys_;
    std::map<std::string, SettingValue, std::less<>> values_;
};

// The engine's own keys (log, device, app); the app calls this before loading the file.
void RegisterEngineSettings(Settings& settings);

}  // namespace pm
