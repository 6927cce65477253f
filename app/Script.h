#pragma once
#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pm::app {

// The steps of the play-script language (README, "Scripted play").
enum class Verb {
    Wait, WaitReal, Frames, WaitScene, WaitActive,
    Tap, Press, Release, Hold, Key, KeyDown, KeyUp, Escape,
    ExpectScene, ExpectActive, ExpectInactive, ExpectText, ExpectPref, ExpectPlaying, ExpectSilent,
    SetPref, Device, App, Autopilot, Screenshot, Quit,
};

struct ScriptStep {
    int line = 0;
    Verb verb{};
    std::string source;  // the line as written, for messages
    std::string name;    // the object, scene, key or file the step names
    double number = 0;   // seconds, frames, timeout, megabytes
    bool hasNumber = false;
    std::string text;    // expect-text's text, a pref's value, device/app words
};

// A line the language does not allow: the message names the file and line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& file, int line, const std::string& what);
    int Line() const { return line_; }

private:
    int line_;
};

struct Script {
    std::string file;
    std::vector<ScriptStep> steps;

    static Script Parse(std::istream& in, const std::string& file);
    static Script Load(const std::filesystem::path& path);
};

}  // namespace pm::app
