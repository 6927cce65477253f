/*
 * Passes each log line to standard error and to a list of attached writers, all held in one
 * process-wide Sinks behind one lock. LogCapture and LogFile are such writers: each attaches a
 * lambda over itself in its constructor and detaches it by id in its destructor. LogFile also adds
 * the time, counts the bytes it writes and rotates at the cap; after a failure it drops its file
 * and ignores later lines.
 */
#include "engine/platform/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace pm {
namespace {

// The mutex is recursive because writers run with it held: one that calls Attach, Detach or Write
// on the same thread would deadlock on a plain mutex.
struct Sinks {
    // Lines may come from worker threads (synthesis, picture decoding): one line at a time.
    std::recursive_mutex mutex;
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
    std::lock_guard lock(sinks.mutex);
    if (sinks.toStderr) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                     line.data());
    }
    // A writer may detach itself or another while we walk: walk a copy.
    auto writers = sinks.writers;
    // A writer attached during this walk is not in the copy, so the first line it gets is a later
    // one.
    for (auto& [id, writer] : writers) writer(level, line);
}

void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

int Attach(Writer writer) {
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    // Ids only rise and are not reused, so detaching with an old id cannot remove a newer writer.
    int id = sinks.nextId++;
    sinks.writers.emplace_back(id, std::move(writer));
    return id;
}

void Detach(int id) {
    std::lock_guard lock(GetSinks().mutex);
    auto& writers = GetSinks().writers;
    std::erase_if(writers, [id](const auto& entry) { return entry.first == id; });
}

void SetStderr(bool on) {
    std::lock_guard lock(GetSinks().mutex);
    GetSinks().toStderr = on;
}

}  // namespace Log

// lines_ is declared before id_ and so is already built when the writer is attached; swapping the
// two fields would let a line arrive before the vector exists.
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

namespace {

std::string TimePrefix() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Only the part below a second is kept: 12345 ms gives 345, and 7 is printed as "007".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return fmt::format("{}.{:03d} ", text, millis);
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, std::uintmax_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        throw std::runtime_error(fmt::format("cannot open the log file {}: {}; check that the data folder is "
                                             "writable, or start with --data-dir and another folder",
                                             path_.string(), std::strerror(errno)));
    }
    std::error_code ec;
    size_ = std::filesystem::file_size(path_, ec);
    if (ec) size_ = 0;
    // Attached last: if opening throws, the destructor does not run, and a writer attached earlier
    // would stay behind with a dangling this.
    id_ = Log::Attach([this](LogLevel level, std::string_view text) { Append(level, text); });
}

LogFile::~LogFile() {
    // Detach waits for the log's lock, so no other thread is still inside Append when the file is
    // closed.
    Log::Detach(id_);
    if (file_) std::fclose(file_);
}

void LogFile::Append(LogLevel level, std::string_view text) {
    if (!file_) return;
    std::string line = TimePrefix() + (level == LogLevel::Error ? "error: " : "") + std::string(text);
    // A single line longer than the cap keeps its start.
    if (line.size() + 1 > maxBytes_) line.resize(maxBytes_ > 0 ? maxBytes_ - 1 : 0);
    // With a cap of 100, a 150-byte line has been cut to 99, and the newline brings it to exactly
    // 100.
    line += '\n';
    // With a cap of 4096 and 4000 bytes written, a 96-byte line still fits and a 97-byte one
    // rotates first. An empty file is never rotated.
    if (size_ > 0 && size_ + line.size() > maxBytes_ && !Rotate()) return;
    // Flushed per line: the lines before a crash are the ones that matter.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        GiveUp("write");
        return;
    }
    size_ += line.size();
}

bool LogFile::Rotate() {
    std::fclose(file_);
    // Cleared at once so that GiveUp does not close the same file a second time.
    file_ = nullptr;
    std::error_code ec;
    std::filesystem::rename(path_, std::filesystem::path(path_.string() + ".1"), ec);
    // Without the rename, reopening would wipe the only copy; better to stop writing the file.
    if (ec) {
        GiveUp("rotate");
        return false;
    }
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        GiveUp("reopen");
        return false;
    }
    size_ = 0;
    return true;
}

// Leaves file_ null, which makes Append return at once; the writer itself stays attached until the
// destructor.
void LogFile::GiveUp(const char* what) {
    // Not through Log: this writer is one of its sinks.
    std::fprintf(stderr, "error: cannot %s the log file %s (%s); logging to standard error only\n", what,
                 path_.c_str(), std::strerror(errno));
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace pm
