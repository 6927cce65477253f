/*
 * Turns the text of a play script into a list of checked steps. Script::Load opens the file and
 * hands the stream to Script::Parse, which gives each line that is neither blank nor a comment to
 * ParseLine. ParseLine looks up the first word in the Verbs table, and the shape found there
 * decides how a Cursor splits the rest. A bad line is reported as std::invalid_argument, which
 * Parse rethrows as a ScriptError with the file and line. The first bad line ends the parse, so no
 * partly read Script is returned.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>

#include <fmt/format.h>

namespace pm::app {

ScriptError::ScriptError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, what)), line_(line) {}

namespace {

// Reads one line from left to right: rest is what has not been taken yet, and the methods shorten
// it from the front. It is only a view, so the line's text must outlive the cursor.
struct Cursor {
    std::string_view rest;

    void SkipSpaces() {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    }
    bool AtEnd() {
        SkipSpaces();
        return rest.empty();
    }
    // A word, or a "quoted text" (with \" and \\ inside). Empty optional at the end of the line.
    std::optional<std::string> Token(bool& quoted) {
        SkipSpaces();
        quoted = false;
        if (rest.empty()) return std::nullopt;
        std::string out;
        if (rest.front() == '"') {
            quoted = true;
            rest.remove_prefix(1);
            while (!rest.empty() && rest.front() != '"') {
                // The backslash is dropped and the character after it is taken as it is, so an
                // escaped quote does not end the text. A backslash that is the line's last
                // character stays, and the text is then refused as not closed.
                if (rest.front() == '\\' && rest.size() > 1) rest.remove_prefix(1);
                out += rest.front();
                rest.remove_prefix(1);
            }
            if (rest.empty()) throw std::invalid_argument("a quoted name is not closed");
            rest.remove_prefix(1);
            return out;
        }
        while (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') {
            out += rest.front();
            rest.remove_prefix(1);
        }
        return out;
    }
    std::optional<std::string> Token() {
        bool quoted;
        return Token(quoted);
    }
    // The rest of the line, trimmed; a quoted text is unquoted (and must be closed, with nothing after).
    std::string Rest() {
        SkipSpaces();
        std::string_view r = rest;
        while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.remove_suffix(1);
        rest = {};
        if (!r.empty() && r.front() == '"') {
            Cursor inner{r};
            auto token = inner.Token();
            if (!inner.AtEnd()) throw std::invalid_argument("nothing may follow a quoted text");
            return *token;
        }
        return std::string(r);
    }
};

double ParseNumber(const std::string& word, const char* what) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so it must have reached the end of
    // the word: "5s" stops after the 5 and is refused. It also reads "inf" and "nan", which
    // isfinite turns away.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value) || value < 0)
        throw std::invalid_argument(fmt::format("{} must be a number of 0 or more, not \"{}\"", what, word));
    return value;
}

// The shape is the layout of what follows the verb. Name takes the whole rest of the line, so `tap
// Start Button` needs no quotes. The shapes with a number or text after the name take one token as
// the name, so there a name with spaces must be quoted.
struct VerbInfo {
    Verb verb;
    enum Shape { None, Name, NameNumber, NameOptionalNumber, Number, NameText, Words } shape;
    const char* usage;
};

const std::map<std::string, VerbInfo, std::less<>>& Verbs() {
    static const std::map<std::string, VerbInfo, std::less<>> verbs = {
        {"wait", {Verb::Wait, VerbInfo::Number, "wait SECONDS"}},
        {"wait-real", {Verb::WaitReal, VerbInfo::Number, "wait-real SECONDS"}},
        {"frames", {Verb::Frames, VerbInfo::Number, "frames N"}},
        {"wait-scene", {Verb::WaitScene, VerbInfo::NameOptionalNumber, "wait-scene NAME [TIMEOUT]"}},
        {"wait-active", {Verb::WaitActive, VerbInfo::NameOptionalNumber, "wait-active NAME [TIMEOUT]"}},
        {"tap", {Verb::Tap, VerbInfo::Name, "tap NAME"}},
        {"press", {Verb::Press, VerbInfo::Name, "press NAME"}},
        {"release", {Verb::Release, VerbInfo::Name, "release NAME"}},
        {"hold", {Verb::Hold, VerbInfo::NameNumber, "hold NAME SECONDS"}},
        {"key", {Verb::Key, VerbInfo::Name, "key NAME"}},
        {"key-down", {Verb::KeyDown, VerbInfo::Name, "key-down NAME"}},
        {"key-up", {Verb::KeyUp, VerbInfo::Name, "key-up NAME"}},
        {"escape", {Verb::Escape, VerbInfo::None, "escape"}},
        {"expect-scene", {Verb::ExpectScene, VerbInfo::Name, "expect-scene NAME"}},
        {"expect-active", {Verb::ExpectActive, VerbInfo::Name, "expect-active NAME"}},
        {"expect-inactive", {Verb::ExpectInactive, VerbInfo::Name, "expect-inactive NAME"}},
        {"expect-text", {Verb::ExpectText, VerbInfo::NameText, "expect-text NAME TEXT"}},
        {"expect-pref", {Verb::ExpectPref, VerbInfo::NameText, "expect-pref KEY VALUE"}},
        {"expect-playing", {Verb::ExpectPlaying, VerbInfo::Name, "expect-playing NAME"}},
        {"expect-silent", {Verb::ExpectSilent, VerbInfo::Name, "expect-silent NAME"}},
        {"set-pref", {Verb::SetPref, VerbInfo::NameText, "set-pref KEY VALUE"}},
        {"device", {Verb::Device, VerbInfo::Words, "device memory MB | device network none|carrier|lan"}},
        {"app", {Verb::App, VerbInfo::Words, "app pause | app resume"}},
        {"autopilot", {Verb::Autopilot, VerbInfo::Words, "autopilot on | autopilot off"}},
        {"screenshot", {Verb::Screenshot, VerbInfo::Name, "screenshot FILE"}},
        {"quit", {Verb::Quit, VerbInfo::None, "quit"}},
    };
    return verbs;
}

ScriptStep ParseLine(std::string_view line, int number) {
    ScriptStep step;
    step.line = number;
    step.source = std::string(line);
    Cursor cursor{line};
    // Needs a line with something other than spaces in it, or Token returns nothing to
    // dereference; Parse skips blank lines before calling.
    const std::string verbWord = *cursor.Token();
    auto it = Verbs().find(verbWord);
    if (it == Verbs().end()) throw std::invalid_argument(fmt::format("unknown step \"{}\"", verbWord));
    const VerbInfo& info = it->second;
    step.verb = info.verb;
    auto usage = [&](const std::string& problem) {
        return std::invalid_argument(fmt::format("{}; expected: {}", problem, info.usage));
    };
    auto parseNumber = [&](const std::string& word, const char* what) {
        try {
            return ParseNumber(word, what);
        } catch (const std::invalid_argument& e) {
            throw usage(e.what());
        }
    };
    switch (info.shape) {
        case VerbInfo::None:
            if (!cursor.AtEnd()) throw usage("this step takes nothing after it");
            break;
        case VerbInfo::Name:
            step.name = cursor.Rest();
            if (step.name.empty()) throw usage("a name is missing");
            break;
        case VerbInfo::Number: {
            auto word = cursor.Token();
            if (!word) throw usage("a number is missing");
            step.number = parseNumber(*word, verbWord == "frames" ? "the frame count" : "the seconds");
            step.hasNumber = true;
            // The count was read as a double, so `frames 2.5` gets this far and is refused here,
            // while `frames 1e2` passes as 100.
            if (verbWord == "frames" && step.number != std::floor(step.number)) throw usage("frames takes a whole number");
            if (!cursor.AtEnd()) throw usage("too much on the line");
            break;
        }
        case VerbInfo::NameNumber:
        case VerbInfo::NameOptionalNumber: {
            auto name = cursor.Token();
            if (!name || name->empty()) throw usage("a name is missing");
            step.name = *name;
            // Without a number, wait-scene and wait-active leave hasNumber false, which tells the
            // player to use its default timeout; hold has no default and is refused.
            if (auto word = cursor.Token()) {
                step.number = parseNumber(*word, info.shape == VerbInfo::NameNumber ? "the seconds" : "the timeout");
                step.hasNumber = true;
            } else if (info.shape == VerbInfo::NameNumber) {
                throw usage("the seconds are missing");
            }
            if (!cursor.AtEnd()) throw usage("too much on the line (quote a name that has spaces)");
            break;
        }
        case VerbInfo::NameText: {
            auto name = cursor.Token();
            if (!name || name->empty()) throw usage("a name is missing");
            step.name = *name;
            // Asked before Rest, because an empty text is allowed when it is written out:
            // `expect-text Title ""` is accepted, `expect-text Title` is not.
            if (cursor.AtEnd()) throw usage("the value is missing");
            step.text = cursor.Rest();
            break;
        }
        case VerbInfo::Words: {
            auto first = cursor.Token();
            // Both words are taken before the verb is looked at, so a third word is refused for
            // device, app and autopilot alike. The branches below decide whether a second word is
            // required or forbidden.
            auto second = cursor.Token();
            if (!first || !cursor.AtEnd()) throw usage("unexpected words");
            step.name = *first;
            step.text = second.value_or("");
            if (verbWord == "app") {
                if ((step.name != "pause" && step.name != "resume") || second) throw usage("unknown app event");
            } else if (verbWord == "autopilot") {
                if ((step.name != "on" && step.name != "off") || second) throw usage("the autopilot is on or off");
            } else if (step.name == "memory" && second) {
                step.number = parseNumber(step.text, "the memory in MB");
                step.hasNumber = true;
            } else if (step.name == "network" && second) {
                // The player dereferences the result of ParseNetworkReachability without a test,
                // so a word added here must be known there too.
                if (step.text != "none" && step.text != "carrier" && step.text != "lan") throw usage("unknown network");
            } else {
                throw usage("unknown device fact");
            }
            break;
        }
    }
    return step;
}

}  // namespace

Script Script::Parse(std::istream& in, const std::string& file) {
    Script script;
    script.file = file;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first character after the indent; in `tap Lap #2` it
        // belongs to the name.
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            script.steps.push_back(ParseLine(std::string_view(line).substr(first), number));
        } catch (const std::invalid_argument& e) {
            throw ScriptError(file, number, e.what());
        }
    }
    return script;
}

Script Script::Load(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw ScriptError(path.string(), 0, "cannot read the script file");
    return Parse(in, path.string());
}

}  // namespace pm::app
