/*
 * Turns tables of keys and values into TweenSettings and starts the tweens they describe.
 * StartFromTable first builds a Table, which refuses unknown and repeated keys, then reads the
 * shared keys and those of the call. The readers throw a TableError at the first mistake;
 * StartFromTable catches it, logs it and returns false, so the engine sees nothing of a table that
 * failed to read. Ranges, such as a negative time, are left to TweenEngine::Start, which logs its
 * own refusal.
 */
#include "packages/tween/TweenTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace pm::tween {
namespace {

// Why a table is refused; caught where the call starts its tween.
struct TableError {
    std::string why;
};

// Each alternative of TweenArg::Value has its line here and there is no fallback, so a type added
// to the variant needs a line too.
template <class T>
constexpr const char* TypeName() {
    if constexpr (std::is_same_v<T, double>) return "a number";
    if constexpr (std::is_same_v<T, bool>) return "true or false";
    if constexpr (std::is_same_v<T, std::string>) return "a name";
    if constexpr (std::is_same_v<T, glm::vec3>) return "a vector";
    if constexpr (std::is_same_v<T, glm::vec4>) return "a colour (a 4-vector)";
    if constexpr (std::is_same_v<T, std::function<void()>>) return "a function of no arguments";
    if constexpr (std::is_same_v<T, std::function<void(float)>>) return "a function of a float";
    if constexpr (std::is_same_v<T, std::function<void(glm::vec4)>>) return "a function of a colour";
    if constexpr (std::is_same_v<T, const Handled*>) return "an object or component";
}

std::string_view TypeNameOf(const TweenArg::Value& value) {
    // decay_t strips the const reference that visit passes, which would otherwise match none of
    // the types above.
    return std::visit([](const auto& v) -> std::string_view { return TypeName<std::decay_t<decltype(v)>>(); }, value);
}

constexpr std::array<std::string_view, 9> kCommonKeys = {
    "time", "speed", "delay", "easetype", "looptype", "loops", "ignoretimescale", "oncomplete", "oncompleteowner"};

// An argument table checked against the keys one call takes.
class Table {
public:
    // `keys` arrives with the call's own keys and gains the shared ones, so the error message can
    // list everything the call accepts. Only a reference to `args` is kept, so the arguments must
    // outlive the table.
    Table(const TweenArgs& args, std::vector<std::string_view> keys) : args_(args) {
        keys.insert(keys.end(), kCommonKeys.begin(), kCommonKeys.end());
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& key = args[i].first;
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                throw TableError{fmt::format("unknown key \"{}\"; its keys are {}", key, fmt::join(keys, ", "))};
            // Find returns the first match, so without this check a second value under the same
            // key would be ignored silently.
            for (size_t j = 0; j < i; ++j)
                if (args[j].first == key) throw TableError{fmt::format("\"{}\" is given twice", key)};
        }
    }

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    template <class T>
    bool Holds(std::string_view key) const {
        // Tests the type without throwing, which lets ReadValue choose between numbers and colours
        // before it commits to one.
        const TweenArg::Value* value = Find(key);
        return value && std::holds_alternative<T>(*value);
    }

    // The value under `key` if the table has it; refused when it has another type.
    template <class T>
    std::optional<T> Get(std::string_view key) const {
        const TweenArg::Value* value = Find(key);
        if (!value) return std::nullopt;
        // The stored type must match exactly. TweenArg keeps ints and floats as double, so
        // {"time", 4} is found as a double, while a string under "time" is refused.
        if (const T* v = std::get_if<T>(value)) return *v;
        throw TableError{fmt::format("\"{}\" must be {}, not {}", key, TypeName<T>(), TypeNameOf(*value))};
    }

private:
    const TweenArg::Value* Find(std::string_view key) const {
        for (const auto& [k, arg] : args_)
            if (k == key) return &arg.value;
        return nullptr;
    }
    const TweenArgs& args_;
};

LoopType LoopFromName(const std::string& name) {
    if (name == "none") return LoopType::None;
    if (name == "restart") return LoopType::Restart;
    if (name == "pingpong") return LoopType::PingPong;
    throw TableError{fmt::format("unknown loop type \"{}\"; loop types are none, restart, pingpong", name)};
}

// The keys every call shares.
void ReadCommon(const Table& table, TweenSettings& settings) {
    // Both keys end up in settings.time, with speedBased telling them apart, so one would
    // overwrite the other.
    if (table.Has("time") && table.Has("speed")) throw TableError{"give \"time\" or \"speed\", not both"};
    if (auto time = table.Get<double>("time")) settings.time = *time;
    if (auto speed = table.Get<double>("speed")) {
        settings.time = *speed;
        settings.speedBased = true;
    }
    if (auto delay = table.Get<double>("delay")) settings.delay = *delay;
    if (auto name = table.Get<std::string>("easetype")) {
        auto ease = EaseFromName(*name);
        if (!ease) throw TableError{fmt::format("unknown ease \"{}\"; eases are {}", *name, EaseNames())};
        settings.ease = *ease;
    }
    if (auto name = table.Get<std::string>("looptype")) {
        settings.loop = LoopFromName(*name);
        // A named loop type runs for ever unless "loops" says otherwise. That key is read
        // afterwards so that it can override: "pingpong" alone gives -1, and with "loops" 2 it
        // plays there and back once.
        if (settings.loop != LoopType::None) settings.loops = -1;
    }
    if (auto loops = table.Get<double>("loops")) {
        // Refuses 2.5, and also NaN, which equals nothing, and infinity, which fails the size
        // test. The limit keeps the cast to int in range. Whole numbers that make no sense, such
        // as 0 or -2, pass here and are refused by Problem.
        if (!(std::trunc(*loops) == *loops && std::abs(*loops) < 1e9))
            throw TableError{fmt::format("\"loops\" must be a whole number, not {}", *loops)};
        settings.loops = static_cast<int>(*loops);
    }
    if (auto real = table.Get<bool>("ignoretimescale")) settings.clock = *real ? TimeKind::Real : TimeKind::Game;
    if (auto call = table.Get<std::function<void()>>("oncomplete")) settings.onComplete = std::move(*call);
    if (auto owner = table.Get<const Handled*>("oncompleteowner")) {
        // Get tells whether the key is present; the pointer stored under it can still be null.
        if (!*owner) throw TableError{"\"oncompleteowner\" is null"};
        settings.completeOwner = Ref<const Handled>(*owner);
    }
}

// The target of a transform tween: the whole vector under `vectorKey`, or single components.
void ReadTarget(const Table& table, std::string_view vectorKey, TweenSettings& settings) {
    constexpr std::array<const char*, 3> kAxisKeys = {"x", "y", "z"};
    // Looks only at presence. A wrong type under "x", "y" or "z" is reported by Get in the loop
    // below.
    const bool anyAxis = std::any_of(kAxisKeys.begin(), kAxisKeys.end(), [&](const char* k) { return table.Has(k); });
    if (auto vector = table.Get<glm::vec3>(vectorKey)) {
        if (anyAxis) throw TableError{fmt::format("give \"{}\" or any of \"x\", \"y\", \"z\", not both", vectorKey)};
        settings.to = glm::vec4(*vector, 0);
        settings.axes = Axes::XYZ;
        return;
    }
    if (!anyAxis) throw TableError{fmt::format("no target: give \"{}\" or any of \"x\", \"y\", \"z\"", vectorKey)};
    uint8_t axes = 0;
    // Builds the axis mask from the keys given: "x" and "z" set bits 1 and 4, which makes 5,
    // Axes::XZ. The missing component of settings.to stays 0 and is never read as a target,
    // because Drives skips it.
    for (int i = 0; i < 3; ++i)
        if (auto v = table.Get<double>(kAxisKeys[i])) {
            settings.to[i] = static_cast<float>(*v);
            axes |= static_cast<uint8_t>(1 << i);
        }
    settings.axes = static_cast<Axes>(axes);
}

enum class TableCall { Move, Scale, Rotate, Value };

// Must agree with the readers below: a key they read but that is not listed here would be refused
// by Table's constructor, and one listed but not read would be accepted without effect.
std::vector<std::string_view> KeysOf(TableCall call) {
    switch (call) {
        case TableCall::Move: return {"position", "x", "y", "z", "islocal"};
        case TableCall::Scale: return {"scale", "x", "y", "z"};
        case TableCall::Rotate: return {"rotation", "x", "y", "z", "islocal", "shortest"};
        case TableCall::Value: return {"from", "to", "onupdate"};
    }
    return {};
}

void ReadValue(const Table& table, TweenSettings& settings) {
    // Checked up front so that the optionals below can be dereferenced: for a key that is present,
    // Get returns a value or throws.
    if (!table.Has("from") || !table.Has("to") || !table.Has("onupdate"))
        throw TableError{"a value tween needs \"from\", \"to\" and \"onupdate\""};
    settings.property = Property::Value;
    // One colour is enough to make it a colour tween, and the other end must then be one too. A
    // colour in "from" with a number in "to" is refused with a message about "to". The setter must
    // likewise take a colour.
    if (table.Holds<glm::vec4>("from") || table.Holds<glm::vec4>("to")) {
        settings.components = 4;
        settings.from = *table.Get<glm::vec4>("from");
        settings.to = *table.Get<glm::vec4>("to");
        settings.onUpdate = *table.Get<std::function<void(glm::vec4)>>("onupdate");
        return;
    }
    settings.components = 1;
    settings.from.x = static_cast<float>(*table.Get<double>("from"));
    settings.to.x = static_cast<float>(*table.Get<double>("to"));
    auto set = *table.Get<std::function<void(float)>>("onupdate");
    // The engine hands every setter a 4-vector, so a float setter is wrapped to receive the first
    // component.
    settings.onUpdate = [set = std::move(set)](glm::vec4 v) { set(v.x); };
}

bool StartFromTable(const char* name, TableCall call, Handled& target, const TweenArgs& args) {
    TweenSettings settings;
    // The pointer is stored without copying and read again in later log lines, so `name` must
    // outlive the tween; the callers below pass string literals.
    settings.call = name;
    // Set before the table is read, because the catch block needs the target to name its object.
    settings.target = &target;
    try {
        const Table table(args, KeysOf(call));
        ReadCommon(table, settings);
        switch (call) {
            case TableCall::Move:
                ReadTarget(table, "position", settings);
                settings.property =
                    table.Get<bool>("islocal").value_or(false) ? Property::LocalPosition : Property::Position;
                break;
            case TableCall::Scale:
                ReadTarget(table, "scale", settings);
                settings.property = Property::LocalScale;
                break;
            case TableCall::Rotate:
                ReadTarget(table, "rotation", settings);
                settings.property =
                    table.Get<bool>("islocal").value_or(false) ? Property::LocalRotation : Property::Rotation;
                settings.shortestPath = table.Get<bool>("shortest").value_or(false);
                break;
            case TableCall::Value: ReadValue(table, settings); break;
        }
    } catch (const TableError& error) {
        Log::Error(fmt::format("tween: {} refused: {}", Describe(settings), error.why));
        return false;
    }
    // Stands outside the try: an engine without a tween service makes Of throw std::logic_error
    // through to the caller, unlike a bad table, which only returns false.
    return TweenEngine::Of(target.GetEngine()).Start(std::move(settings)) != 0;
}

}  // namespace

// The tween's target is the transform rather than the object. Stop still finds it, since KillAll
// compares the object that each target belongs to.
bool MoveTo(Object& object, const TweenArgs& args) {
    return StartFromTable("MoveTo", TableCall::Move, object.GetTransform(), args);
}

bool ScaleTo(Object& object, const TweenArgs& args) {
    return StartFromTable("ScaleTo", TableCall::Scale, object.GetTransform(), args);
}

bool RotateTo(Object& object, const TweenArgs& args) {
    return StartFromTable("RotateTo", TableCall::Rotate, object.GetTransform(), args);
}

// The owner bounds the tween's life and names it in log lines; nothing is written to it except by
// the setter itself.
bool ValueTo(Handled& owner, const TweenArgs& args) { return StartFromTable("ValueTo", TableCall::Value, owner, args); }

// Goes through every tween in the engine, so it also stops those on this object that were not
// started from a table. It throws when the engine has no tween service, even with nothing to stop.
void Stop(Object& object) { TweenEngine::Of(object.GetEngine()).KillAll(object); }

}  // namespace pm::tween
