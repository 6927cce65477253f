#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "packages/analytics/EventSink.h"

namespace pm::analytics {

inline constexpr std::string_view kEventLogFileName = "analytics.jsonl";

// The event log in the data folder: one JSON object per line, appended with one write(2) per line on
// an O_APPEND descriptor, so a killed run leaves at most its last line torn. A torn last line found
// on opening is closed with a newline (readers skip lines that do not parse) so the next line starts
// clean. When a write fails (a full disk), lines are held in memory, up to kMaxHeldLines, and
// written in order once the file takes them again.
class EventLogFile final : public EventSink {
public:
    // write(2) by default; tests pass a faulty one.
    using WriteFn = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
    static constexpr std::size_t kMaxHeldLines = 1024;

    // Opens (or creates) <dataFolder>/analytics.jsonl. On failure returns null and sets `error`
    // to a message naming the file and the way out.
    static std::unique_ptr<EventLogFile> Open(const std::filesystem::path& dataFolder, std::string& error,
                                              WriteFn write = {});
    ~EventLogFile() override;
    EventLogFile(const EventLogFile&) = delete;
    EventLogFile& operator=(const EventLogFile&) = delete;

    void Append(std::string_view line) override;
    void Sync() override;

    const std::filesystem::path& Path() const { return path_; }
    std::size_t HeldLines() const { return held_.size(); }

private:
    EventLogFile(std::filesystem::path path, int fd, WriteFn write);
    bool WriteHeld();
    void NoteFailure();
    // One line (with a leading newline when the file ends mid-line) in as few writes as the kernel
    // allows; false when the file would not take it all.
    bool WriteLine(std::string_view line);

    std::filesystem::path path_;
    int fd_;
    WriteFn write_;
    std::deque<std::string> held_;
    bool tornTail_ = false;
    bool failing_ = false;
    std::size_t dropped_ = 0;
    int lastErrno_ = 0;
};

}  // namespace pm::analytics
