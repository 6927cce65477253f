#include "engine/platform/Log.h"

#include <cstdio>
#include <utility>

namespace pm {
namespace {

struct Sinks {
    std::vector<std::pair<int, Log::Writer>> writers;
    int nextId = 1;
    bool toStderr = true;
};

Sinks& GetSinks() {
    static Sinks sinks;
    return sinks;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view line) {
    Sinks& sinks = GetSinks();
    if (sinks.toStderr) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                     line.data());
    }
    // A writer may detach itself or another while we walk: walk a copy.
    auto writers = sinks.writers;
    for (auto& [id, writer] : writers) writer(level, line);
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

int Attach(Writer writer) {
    Sinks& sinks = GetSinks();
    int id = sinks.nextId++;
    sinks.writers.emplace_back(id, std::move(writer));
    return id;
}

void Detach(int id) {
    auto& writers = GetSinks().writers;
    std::erase_if(writers, [id](const auto& entry) { return entry.first == id; });
}

void SetStderr(bool on) { GetSinks().toStderr = on; }

}  // namespace Log

LogCapture::LogCapture()
    : id_(Log::Attach([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); })) {}

LogCapture::~LogCapture() { Log::Detach(id_); }

std::vector<std::string> LogCapture::Infos() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == LogLevel::Info) out.push_back(line.text);
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.text == text) return true;
    return false;
}

}  // namespace pm
