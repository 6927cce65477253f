/*
 * Runs a program with its standard output on a pipe, which the caller reads by line or to the end.
 * The child is reaped once: Wait keeps the status for later calls, and Kill then sends nothing, as
 * the pid may belong to another process.
 */
#include "tests/engine/store/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace pm::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The first argument is the program's path, as posix_spawn does not search PATH.
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps the pipe's own ends out of the child; the dup2 copy on stdout stays
    // open.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // posix_spawn forks without copying the page tables, which a sanitizer build makes huge.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        throw std::runtime_error(std::string("cannot start ") + args.front() + ": " + std::strerror(rc));
    }
    outFd_ = fds[0];
    out_.Reset(outFd_);
}

ChildProcess::~ChildProcess() {
    // Killing first keeps Wait from blocking on a running child.
    if (!reaped_) {
        Kill();
        Wait();
    }
    if (outFd_ >= 0) ::close(outFd_);
}

bool ChildProcess::ReadLine(std::string& line) { return out_.ReadLine(line); }

std::string ChildProcess::ReadRest() { return out_.ReadRest(); }

void ChildProcess::Kill() {
    if (!reaped_) ::kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
    if (!reaped_) ::waitpid(pid_, &status_, 0);
    reaped_ = true;
    return status_;
}

}  // namespace pm::testing
