#pragma once
#include <filesystem>

namespace pm::testing {

// A fresh, empty folder for one test (a data folder, a scratch file), removed when it goes out of
// scope. Folders live under $PM_TEST_TMP (set by CTest) so parallel tests never share one.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace pm::testing
