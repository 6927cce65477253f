/*
 * Serves typed key-value settings from memory and saves them to an SQLite file in batches. The
 * constructor holds the folder lock, then opens, checks and loads the file; one that fails is
 * renamed aside and replaced by a fresh one, while one from a newer build is refused. Set and
 * Delete change values_ at once and note each key's latest change in pending_. CommitFrame writes
 * those changes in one transaction and forgets them only after it has landed, and the destructor
 * makes one last attempt.
 */
#include "engine/store/Store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/Log.h"

namespace pm {
namespace {

// All of it is one transaction, so a crash part-way leaves a file without tables, which
// CheckSchema fills on the next start.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE schema_version(version INTEGER NOT NULL) STRICT;"
    "INSERT INTO schema_version(version) VALUES(1);"
    // ANY in a STRICT table keeps each value's own type: integer, real or text.
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "COMMIT;";

// With a connection the message comes from its last error and rc is ignored. Callers pass null
// when there is no connection or the code did not come from it.
std::string ErrorOf(sqlite3* db, int rc) {
    if (db) return fmt::format("{} (code {})", sqlite3_errmsg(db), sqlite3_extended_errcode(db));
    return fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

// Leaves why untouched on success; on failure it holds the SQL text and the error.
bool Exec(sqlite3* db, const char* sql, std::string& why) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    why = fmt::format("{}: {}", sql, ErrorOf(db, rc));
    return false;
}

// Runs a statement and returns the first column of every row as text.
bool QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A failed prepare skips the loop, and each row sets rc back to SQLITE_OK for another step.
    // Anything else ends the loop and stays in rc, so SQLITE_DONE is the one good ending.
    for (; rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW; rc = SQLITE_OK) {
        const auto* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) return true;
    why = fmt::format("{}: {}", sql, ErrorOf(db, rc));
    return false;
}

// Precise to the second, so two calls can return the same text; SetAside adds a counter for that
// case.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a name in use.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// SQLite names its side files by adding to the database's full file name, so the suffix is joined
// as text and not as a path component.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

}  // namespace

Store::Store(const std::filesystem::path& dataFolder, StoreFaults faults)
    : path_(dataFolder / kFileName), faults_(std::move(faults)), lock_(dataFolder) {
    std::string why;
    // A missing file is no failure: SQLite creates it and CheckSchema adds the tables, so a first
    // run returns here.
    if (TryOpen(why)) return;
    SetAside(why);
    if (!TryOpen(why)) {
        throw StoreError(fmt::format("cannot start a fresh store at {}: {}; check that the data folder is writable, "
                                     "or start with --data-dir and another folder",
                                     path_.string(), why));
    }
}

Store::~Store() {
    // Saves writes made since the last frame's commit. A failed commit keeps pending_ intact, so
    // its size is the number of keys lost.
    if (!CommitFrame()) {
        Log::Error(fmt::format("store: {} writes could not be saved to {} before closing", pending_.size(),
                               path_.string()));
    }
    CloseConnection();
}

bool Store::TryOpen(std::string& why) {
    std::error_code ec;
    const auto status = std::filesystem::status(path_, ec);
    // status follows links, so a link to a regular file passes, while a folder or a device is
    // turned away before SQLite sees it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        why = "it is not a regular file";
        return false;
    }
    // SQLite would take a file shorter than its 100-byte header as empty and write over it.
    if (std::filesystem::is_regular_file(status)) {
        const auto size = std::filesystem::file_size(path_, ec);
        // An empty file passes, since SQLite treats it as a new database; 1 to 99 bytes are
        // refused.
        if (!ec && size > 0 && size < 100) {
            why = fmt::format("it is {} bytes long, shorter than a database header", size);
            return false;
        }
    }
    // An optional hook whose result code takes the place of a real open failure.
    if (faults_.open) {
        if (const int rc = faults_.open(); rc != SQLITE_OK) {
            why = ErrorOf(nullptr, rc);
            return false;
        }
    }
    const int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. Its message must be read
        // before the connection is closed.
        why = ErrorOf(db_, rc);
        CloseConnection();
        return false;
    }
    // Until the file has passed its checks, closing must not fold a suspect log into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> rows;
    bool ok = QueryTexts(db_, "PRAGMA journal_mode=WAL", rows, why);
    if (ok && (rows.size() != 1 || rows[0] != "wal")) {
        why = fmt::format("the write-ahead log could not be turned on (journal mode {})", rows.empty() ? "?" : rows[0]);
        ok = false;
    }
    // In WAL mode FULL syncs the log at every commit, so a committed frame survives a power cut;
    // NORMAL could lose the latest ones.
    ok = ok && Exec(db_, "PRAGMA synchronous=FULL", why);
    rows.clear();
    ok = ok && QueryTexts(db_, "PRAGMA quick_check", rows, why);
    // A sound file gives the single row "ok"; otherwise the rows list the problems and the first
    // goes into the message.
    if (ok && (rows.size() != 1 || rows[0] != "ok")) {
        why = fmt::format("quick_check failed: {}", rows.empty() ? "no answer" : rows[0]);
        ok = false;
    }
    ok = ok && CheckSchema(why) && LoadValues(why);
    // Both statements are prepared once, reused by every commit and finalised in CloseConnection.
    ok = ok && sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                                  SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &erase_,
                                  nullptr) == SQLITE_OK;
    if (!ok) {
        if (why.empty()) why = ErrorOf(db_, sqlite3_errcode(db_));
        CloseConnection();
        // LoadValues may have read some rows before failing; they must not leak into the fresh
        // store opened next.
        values_.clear();
        return false;
    }
    // The file has passed, so closing may fold the log into it again.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

bool Store::CheckSchema(std::string& why) {
    std::vector<std::string> tables;
    // Sorting by name lets the result be compared with a fixed list.
    if (!QueryTexts(db_, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", tables, why))
        return false;
    if (tables.empty()) return Exec(db_, kCreateSchema, why);
    if (tables != std::vector<std::string>{"prefs", "schema_version"}) {
        why = "it is not a Powder & Mud store (unexpected tables)";
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    std::vector<sqlite3_int64> versions;
    int rc = sqlite3_prepare_v2(db_, "SELECT version FROM schema_version", -1, &stmt, nullptr);
    for (; rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW; rc = SQLITE_OK) versions.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        why = ErrorOf(db_, rc);
        return false;
    }
    if (versions.size() != 1 || versions[0] < 1) {
        why = "its schema_version table holds no valid version";
        return false;
    }
    if (versions[0] > kSchemaVersion) {
        const auto version = versions[0];
        // The exception leaves the constructor, so ~Store will not run and the connection must be
        // closed here. Checkpointing on close is still off at this point, so the newer build's log
        // is not folded in.
        CloseConnection();
        throw StoreError(fmt::format("{} was written by a newer build of the game (store version {}, this build reads "
                                     "up to {}); it was left untouched. Update the game, or start with --data-dir and "
                                     "another folder",
                                     path_.string(), version, kSchemaVersion));
    }
    return true;
}

bool Store::LoadValues(std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    for (; rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW; rc = SQLITE_OK) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The length comes from SQLite, not from a terminator, so a key with a zero byte inside
        // stays whole. The bytes are counted after the text call, which may convert the value.
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const int type = sqlite3_column_type(stmt, 1);
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
            // An integer such as 2147483648 does not fit and falls through to the error below. The
            // branches that move key all end in continue, so the message still has it.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                values_.emplace(std::move(key), static_cast<std::int32_t>(v));
                continue;
            }
        } else if (type == SQLITE_FLOAT) {
            // Floats are widened to double when written, which is exact, so narrowing gives back
            // the same value.
            values_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 1)));
            continue;
        } else if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            values_.emplace(std::move(key), std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
            continue;
        }
        // Only something other than this game can have written it; keep the row for whoever did.
        Log::Error(fmt::format("store: key \"{}\" in {} holds a value this game cannot read; it reads as missing "
                               "until the game writes it",
                               key, path_.string()));
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_DONE) return true;
    why = ErrorOf(db_, rc);
    return false;
}

void Store::CloseConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has any.
    // Finalising null does nothing and the pointers are reset, so a second call, as from SetAside
    // after a failed TryOpen, is harmless.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Store::SetAside(const std::string& why) {
    CloseConnection();
    const std::filesystem::path wal = WithSuffix(path_, "-wal");
    const std::filesystem::path shm = WithSuffix(path_, "-shm");
    // With neither a database nor a log there is nothing to move; the trouble lies with the
    // folder, and a fresh start would meet it again.
    if (!Exists(path_) && !Exists(wal)) {
        throw StoreError(fmt::format("cannot open the store {}: {}; check that the data folder is writable, or start "
                                     "with --data-dir and another folder",
                                     path_.string(), why));
    }
    const std::string stamp = Timestamp();
    std::filesystem::path target;
    // The first candidate has no number, the next ones end in -2, -3 and so on. All three names
    // must be free, because rename replaces an existing file.
    for (int n = 1;; ++n) {
        target = WithSuffix(path_, ".corrupt-" + stamp + (n > 1 ? fmt::format("-{}", n) : ""));
        if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) && !Exists(WithSuffix(target, "-shm"))) break;
    }
    // The log goes first: without it SQLite would take a lone -wal as belonging to the fresh file.
    for (const auto& [from, to] : {std::pair{wal, WithSuffix(target, "-wal")}, std::pair{shm, WithSuffix(target, "-shm")},
                                   std::pair{path_, target}}) {
        if (!Exists(from)) continue;
        std::error_code ec;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            throw StoreError(fmt::format("the store {} cannot be used ({}) and cannot be set aside: renaming {} to {} "
                                         "failed: {}; move these files away by hand, or start with --data-dir and "
                                         "another folder",
                                         path_.string(), why, from.string(), to.string(), ec.message()));
        }
    }
    Log::Error(fmt::format("store: {} could not be used ({}); it was set aside as {} and a fresh store started",
                           path_.string(), why, target.string()));
}

bool Store::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<Store::Value> Store::Get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Types are not converted: a key holding the float 2.0 gives the default here.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void Store::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void Store::SetFloat(std::string_view key, float value) { Set(key, value); }
void Store::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Store::Set(std::string_view key, Value value) {
    // SQLite turns NaN into NULL: it would fail every later commit of the frame it is in.
    if (const auto* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        Log::Error(fmt::format("store: refused to write NaN under key \"{}\"; the key keeps its previous value", key));
        return;
    }
    // The copy into values_ comes before the move into pending_; the other order would store a
    // moved-from string. Three writes to one key in a frame leave one pending row, the last.
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

void Store::Delete(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // An empty optional stands for a deletion. It is noted even when values_ lacks the key, since
    // the file may hold a row that LoadValues could not read.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

// Runs inside the transaction CommitFrame has begun. A false return can leave it open, and the
// caller rolls it back.
bool Store::WritePending(std::string& why) {
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert_ : erase_;
        sqlite3_reset(stmt);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying. The text lives in
        // pending_, which does not change before the bindings are cleared below.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(stmt, 2, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(stmt, 2, *f);
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) {
            why = fmt::format("writing key \"{}\": {}", key, ErrorOf(db_, rc));
            return false;
        }
    }
    // The hook runs after the rows are written and before COMMIT, so an injected failure leaves a
    // real transaction to roll back.
    if (faults_.commit) {
        if (const int rc = faults_.commit(); rc != SQLITE_OK) {
            why = ErrorOf(nullptr, rc);
            return false;
        }
    }
    return Exec(db_, "COMMIT", why);
}

bool Store::CommitFrame() {
    if (pending_.empty()) return true;
    std::string why;
    // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows before
    // any row is written.
    const bool ok = Exec(db_, "BEGIN IMMEDIATE", why) && WritePending(why);
    // Autocommit is on when BEGIN failed or SQLite has already rolled back by itself, as it may on
    // a full disk; a ROLLBACK would then be an error.
    if (!ok && !sqlite3_get_autocommit(db_)) {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
    }
    if (ok) {
        if (failedCommits_ > 0)
            Log::Info(fmt::format("store: commit to {} landed after {} failed attempts", path_.string(), failedCommits_));
        failedCommits_ = 0;
        // Until this point the changes stay buffered, so a retry after a failure also carries any
        // newer values for the same keys.
        pending_.clear();
        return true;
    }
    // Logged at the 1st, 2nd, 4th, 8th... failure in a row: a full disk must not flood the log at 60 lines a second.
    ++failedCommits_;
    // The test is zero for powers of two: 4 & 3 is 0 and logs, 6 & 5 is 4 and stays quiet.
    if ((failedCommits_ & (failedCommits_ - 1)) == 0) {
        Log::Error(fmt::format("store: could not commit {} buffered writes to {} ({}); they are kept and tried again "
                               "next frame (failed attempt {})",
                               pending_.size(), path_.string(), why, failedCommits_));
    }
    return false;
}

}  // namespace pm
