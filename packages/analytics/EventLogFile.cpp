/*
 * Appends event lines to a log file and rides out failed writes by queueing them in memory. Open
 * checks the file and repairs a torn end before handing out the object. Append writes directly
 * while the queue is empty, otherwise lines go through the queue so that they keep their order.
 * WriteLine does the actual writing and keeps tornTail_ in step with the file's last byte, which
 * lets a later write repair a partial one.
 */
#include "packages/analytics/EventLogFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/Log.h"

namespace pm::analytics {

std::unique_ptr<EventLogFile> EventLogFile::Open(const std::filesystem::path& dataFolder, std::string& error,
                                                 WriteFn write) {
    std::filesystem::path path = dataFolder / kEventLogFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("analytics: cannot open the event log {}: {}; check that the data folder exists and is writable",
                            path.string(), std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("analytics: the event log {} is not a regular file; move it out of the data folder",
                            path.string());
        ::close(fd);
        return nullptr;
    }
    // An empty file skips the read and counts as cleanly ended. The read is why the descriptor is
    // opened O_RDWR.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1) {
        error = fmt::format("analytics: cannot read the end of the event log {}: {}; move the file out of the data folder",
                            path.string(), std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    if (!write) write = [](int f, const void* data, std::size_t size) { return ::write(f, data, size); };
    // From here the destructor closes fd; the early returns above had to close it themselves.
    std::unique_ptr<EventLogFile> file(new EventLogFile(std::move(path), fd, std::move(write)));
    if (last != '\n') {
        // A run was killed inside its last write: close that line so the next one starts clean.
        file->tornTail_ = true;
        // An empty line with tornTail_ set comes out as a lone newline. If that write fails the
        // flag stays set and the next line carries the newline.
        file->WriteLine("");
        Log::Info(fmt::format(
            "analytics: the event log {} ended in a partial line from an interrupted run; it was closed with a newline and readers skip it",
            file->path_.string()));
    }
    return file;
}

EventLogFile::EventLogFile(std::filesystem::path path, int fd, WriteFn write)
    : path_(std::move(path)), fd_(fd), write_(std::move(write)) {}

EventLogFile::~EventLogFile() {
    WriteHeld();
    if (!held_.empty())
        Log::Error(fmt::format("analytics: {} events could not be written to the event log {} and are lost: {}",
                               held_.size(), path_.string(), std::strerror(lastErrno_)));
    ::close(fd_);
}

void EventLogFile::Append(std::string_view line) {
    if (held_.empty()) {
        if (WriteLine(line)) return;
        NoteFailure();
    }
    // At the limit the oldest line gives way, so the newest 1024 are kept.
    if (held_.size() == kMaxHeldLines) {
        held_.pop_front();
        ++dropped_;
    }
    held_.emplace_back(line);
    WriteHeld();
}

void EventLogFile::Sync() {
    WriteHeld();
    if (::fdatasync(fd_) != 0)
        Log::Error(fmt::format("analytics: cannot flush the event log {} to disk: {}", path_.string(),
                               std::strerror(errno)));
}

bool EventLogFile::WriteHeld() {
    while (!held_.empty()) {
        // A line leaves the queue only after it is written, so a failure keeps it at the front for
        // the next try.
        if (!WriteLine(held_.front())) {
            NoteFailure();
            return false;
        }
        held_.pop_front();
    }
    if (failing_) {
        failing_ = false;
        Log::Info(fmt::format("analytics: the event log {} takes writes again; the held events were written",
                              path_.string()));
        if (dropped_ > 0) {
            Log::Error(fmt::format("analytics: {} events were dropped while the event log {} could not be written",
                                   dropped_, path_.string()));
            dropped_ = 0;
        }
    }
    return true;
}

void EventLogFile::NoteFailure() {
    // Logs once per outage; WriteHeld clears the flag when the queue has drained.
    if (failing_) return;
    failing_ = true;
    Log::Error(fmt::format(
        "analytics: cannot write the event log {}: {}; events are held in memory (up to {}) and written when it works again; free space in the data folder",
        path_.string(), std::strerror(lastErrno_), kMaxHeldLines));
}

bool EventLogFile::WriteLine(std::string_view line) {
    std::string joined;
    std::string_view out = line;
    if (tornTail_) {
        joined.reserve(line.size() + 1);
        joined.push_back('\n');
        joined.append(line);
        out = joined;
    }
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = write_(fd_, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in, and leaving the loop avoids
            // spinning.
            lastErrno_ = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // With nothing written the file's end is unchanged, and so is the flag. If 4 of 10 bytes land,
    // the retry sends a newline and then all 10 again, leaving the fragment on a line of its own.
    if (done > 0) tornTail_ = out[done - 1] != '\n';
    // Everything but the newline is in the file: the event is whole, and the next write closes its
    // line; writing it again would count it twice.
    if (done == out.size()) return true;
    // The done > 0 test keeps a lone newline that failed from passing as written.
    return done > 0 && done + 1 == out.size();
}

}  // namespace pm::analytics
