/*
 * Splits a descriptor's byte stream into lines: ReadMore appends chunks of up to 4096 bytes to one
 * buffer, from which ReadLine cuts lines and ReadRest takes everything.
 */
#include "engine/platform/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pm {

void LineReader::Reset(int fd) {
    fd_ = fd;
    buffered_.clear();
}

bool LineReader::ReadMore() {
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffered_.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

bool LineReader::ReadLine(std::string& line) {
    for (;;) {
        if (const size_t end = buffered_.find('\n'); end != std::string::npos) {
            line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return true;
        }
        // An unfinished last line, say "ab" without its newline, stays in buffered_, where
        // ReadRest can still fetch it.
        if (!ReadMore()) return false;
    }
}

std::string LineReader::ReadRest() {
    while (ReadMore()) {
    }
    return std::exchange(buffered_, {});
}

}  // namespace pm
