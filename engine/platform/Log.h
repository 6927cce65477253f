#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// The engine's two log sinks: the log and the error log. Every line goes to each attached writer
// (standard error, the size-capped file in the data folder, a test's capture). Texts are passed
// through exactly as given: the game's rules fix many of them.
enum class LogLevel { Info, Error };

namespace Log {
void Info(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

using Writer = std::function<void(LogLevel, std::string_view)>;
// Attaches a writer; returns an id for Detach. Writers are called in the order attached.
int Attach(Writer writer);
void Detach(int id);
// Standard error is attached by default; tests and quiet runs turn it off.
void SetStderr(bool on);
}  // namespace Log

// Records every line written while it lives; tests check exact texts with it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Infos() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

// The size-capped log file in the data folder: while it lives, every line of both sinks is appended
// with its local time. A line that would take the file past maxBytes first moves it to NAME.1
// (replacing the older one) and starts a new file, so the two together never pass twice the cap.
class LogFile {
public:
    static constexpr const char* kFileName = "powdermud.log";

    // Appends to an existing file. Throws std::runtime_error naming the file when it cannot be opened.
    LogFile(std::filesystem::path path, std::uintmax_t maxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    void Append(LogLevel level, std::string_view text);
    bool Rotate();
    void GiveUp(const char* what);

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    std::FILE* file_ = nullptr;
    std::uintmax_t size_ = 0;
    int id_ = 0;
};

}  // namespace pm
