/*
 * Takes an exclusive flock on a file in the data folder without waiting, so construction either
 * yields a held lock or throws at once. The file stays behind after closing, which blocks nobody:
 * the lock counts, not the file.
 */
#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/store/StoreError.h"

namespace pm {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataFolder) {
    const auto lockPath = dataFolder / kFileName;
    // Without O_CLOEXEC a program started by the game would inherit the descriptor and could keep
    // the lock after the game exits.
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw StoreError(fmt::format("cannot create the lock file {}: {}; check that the data folder exists and is "
                                     "writable, or start with --data-dir and another folder",
                                     lockPath.string(), std::strerror(errno)));
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, so it is saved first. The descriptor is closed here because a
        // throwing constructor gets no destructor call.
        const int err = errno;
        ::close(fd_);
        fd_ = -1;
        if (err == EWOULDBLOCK) {
            throw StoreError(fmt::format("another Powder & Mud is already running with the data folder {}; close it, "
                                         "or start this one with --data-dir and another folder",
                                         dataFolder.string()));
        }
        throw StoreError(fmt::format("cannot lock {}: {}", lockPath.string(), std::strerror(err)));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace pm
