#pragma once
#include <filesystem>

namespace pm {

// One running game per data folder: an exclusive flock on a lock file in it, held while this lives.
// A second holder (another process, or another lock in this one) is refused with a StoreError naming
// the folder. The kernel drops the lock when the process dies, so a crash never leaves it stale.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "powdermud.lock";

    explicit DataFolderLock(const std::filesystem::path& dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace pm
