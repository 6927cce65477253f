#pragma once
#include <string>

namespace pm {

// Reads a file descriptor (a child's pipe) a line at a time: what arrives past a line waits in the
// reader for the next. The descriptor stays the caller's to close.
class LineReader {
public:
    explicit LineReader(int fd = -1) : fd_(fd) {}
    // Reads from `fd` from now on, forgetting what was waiting from the last one.
    void Reset(int fd);
    // Blocks until a whole line (without its '\n') arrives; false at the end of the output or on an error.
    bool ReadLine(std::string& line);
    // What was waiting and everything still to come, until the other side closes.
    std::string ReadRest();

private:
    bool ReadMore();  // false at the end or on an error; an interrupted read is tried again
    int fd_;
    std::string buffered_;
};

}  // namespace pm
