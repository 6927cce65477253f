#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/DataFolderLock.h"
#include "engine/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pm {

// Seams for failures that real life produces through permissions or a full disk, which tests (run as
// root) cannot provoke. Each hook returns an SQLite result code; anything but 0 (SQLITE_OK) makes that
// step fail with it.
struct StoreFaults {
    std::function<int()> open = {};    // instead of the database open succeeding
    std::function<int()> commit = {};  // inside the frame's transaction, just before COMMIT
};

// The persistent key/value store: integers, floats and strings under text keys, in one SQLite file
// (write-ahead log, full sync) in the data folder. Reads come from memory. Writes are buffered and land
// together, in one transaction, at CommitFrame(); a failed commit keeps them for the next call.
class Store {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    static constexpr std::string_view kFileName = "store.db";
    // Raise when the tables change, with a migration from every older version.
    static constexpr int kSchemaVersion = 1;

    // Opens (or creates) the store in dataFolder, which must exist. A damaged file is set aside and a
    // fresh store starts; see the error log. Throws StoreError when no store can be opened.
    explicit Store(const std::filesystem::path& dataFolder, StoreFaults faults = {});
    // Commits what is still buffered.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& FilePath() const { return path_; }

    bool Has(std::string_view key) const;
    // A missing key, or one holding another type, reads as the default.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::optional<Value> Get(std::string_view key) const;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void Set(std::string_view key, Value value);
    void Delete(std::string_view key);

    // Writes every buffered change in one transaction. Returns true when nothing is left buffered.
    // On failure the changes stay buffered, the error log says why, and the next call tries again.
    bool CommitFrame();
    std::size_t PendingWrites() const { return pending_.size(); }

private:
    bool TryOpen(std::string& why);
    bool CheckSchema(std::string& why);
    bool LoadValues(std::string& why);
    void CloseConnection();
    void SetAside(const std::string& why);
    bool WritePending(std::string& why);

    std::filesystem::path path_;
    StoreFaults faults_;
    DataFolderLock lock_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    // Buffered changes in key order; nullopt deletes the key.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    int failedCommits_ = 0;
};

}  // namespace pm
