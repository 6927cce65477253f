#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/LineReader.h"

namespace pm::testing {

// The store's kill child, started by fork+exec (posix_spawn) with its stdout on a pipe.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Blocks until a whole line arrives; false at end of output.
    bool ReadLine(std::string& line);
    // Everything still to come, until the child closes its output.
    std::string ReadRest();
    void Kill();
    // The wait status (see waitpid).
    int Wait();

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    LineReader out_;
    bool reaped_ = false;
    int status_ = 0;
};

}  // namespace pm::testing
