#include "engine/io/Prefs.h"

#include <map>
#include <mutex>
#include <random>
#include <set>
#include <variant>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;

namespace engine::io {
namespace {

// Stored type tags; they are on disk, so never renumber.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int, float, std::string>;

ValueType TypeOf(const Value& v) {
    switch (v.index()) {
        case 0: return ValueType::Int;
        case 1: return ValueType::Float;
        default: return ValueType::String;
    }
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

struct Store {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    fs::path path;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys changed since the last save
    bool clearAll = false;                     // DeleteAll since the last save
    bool degraded = false;                     // Open failed: memory only, saves report failure
    bool saveFailing = false;                  // the last save failed; its changes wait for a retry
    bool failureReported = false;              // the failure streak is logged (once)
    std::string pendingToken;                  // the side file's token, absorbed by the next commit
    bool pendingFileCurrent = false;           // the side file holds every pending change
};

// How long a call may wait for a database another process holds: opening happens behind the
// loading screen and closing at exit; a save runs inside a frame and never waits.
constexpr int OPEN_BUSY_WAIT_MS = 2000;
constexpr int SAVE_BUSY_WAIT_MS = 0;
constexpr int CLOSE_BUSY_WAIT_MS = 2000;

// Constructed on first use, so a call from another static initialiser is safe.
Store& TheStore() {
    static Store store;
    return store;
}

std::string DbError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// SQLITE_OK, or the failure code with its text in error.
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = fmt::format("{0} ({1})", message ? message : sqlite3_errstr(rc), rc);
    sqlite3_free(message);
    return rc;
}

// Runs a pragma that returns one text row and gives that text.
std::optional<std::string> PragmaText(sqlite3* db, const char* sql, int& rc) {
    Statement s;
    rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    rc = sqlite3_step(s.stmt);
    if (rc != SQLITE_ROW) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(s.stmt, 0);
    rc = SQLITE_OK;
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

void CloseDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.remove);
    s.upsert = nullptr;
    s.remove = nullptr;
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Damaged files are moved aside; a file that is merely unavailable (locked by another process,
// unreadable, disk full) is left alone so that a passing fault never costs the player's progress.
enum class OpenFailure { None, Damaged, Unavailable };

OpenFailure Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our own statements failing: a table of another shape
        case SQLITE_MISMATCH: return OpenFailure::Damaged;
        default: return OpenFailure::Unavailable;
    }
}

// ---- The side file of changes a save could not commit ----
// While the database cannot take a commit (another process holds its write lock, the disk is
// full) the pending changes are copied into "<name>.pending", a small database of its own, so
// that a session that ends or is killed meanwhile does not lose them: the next Open applies
// them and commits. Each copy carries a random token; the commit that takes the changes in
// records the token in the same transaction, so a copy left behind by a kill right after that
// commit is recognised as taken and never applied over newer values.
constexpr const char* PENDING_SUFFIX = ".pending";
constexpr int DELETED_TYPE = 0;  // a key of the side file that a pending change removed

fs::path PendingPath(const fs::path& path) {
    fs::path pending = path;
    pending += PENDING_SUFFIX;
    return pending;
}

std::string NewToken() {
    static std::mt19937_64 random{std::random_device{}()};
    return fmt::format("{0:016x}", random());
}

// The token of the last side file the database took in; empty when none.
std::string AbsorbedToken(sqlite3* db) {
    Statement read;
    if (sqlite3_prepare_v2(db, "SELECT value FROM store_meta WHERE name = 'absorbed_pending'", -1, &read.stmt, nullptr) !=
        SQLITE_OK)
        return {};  // no such table: nothing was ever taken in
    if (sqlite3_step(read.stmt) != SQLITE_ROW) return {};
    const unsigned char* text = sqlite3_column_text(read.stmt, 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Flushes the connection's main database file through the database's own file layer.
int SyncMainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (rc != SQLITE_OK) return rc;
    if (file == nullptr || file->pMethods == nullptr) return SQLITE_OK;  // not open: nothing written
    return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
}

// Opens and loads the database at path into s. On failure s holds no database.
OpenFailure TryOpen(Store& s, const fs::path& path, std::string& error) {
    s.values.clear();
    std::error_code absentError;
    // A new file holds no progress yet: it is built without a sync per step and made durable
    // once, below, before any save can reach it.
    const bool creating = !fs::exists(path, absentError) && !absentError;
    int rc = sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        if (error.empty()) error = fmt::format("{0} ({1})", DbError(s.db), code);
        CloseDb(s);
        s.values.clear();
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(s.db, OPEN_BUSY_WAIT_MS);
    if (creating && (rc = Exec(s.db, "PRAGMA synchronous=OFF", error)) != SQLITE_OK) return fail(rc);

    auto mode = PragmaText(s.db, "PRAGMA journal_mode=WAL", rc);
    if (!mode) return fail(rc);
    if (*mode != "wal") {
        // Typically a read-only file: nothing wrong with its contents.
        error = "journal mode " + *mode + " instead of wal";
        return fail(SQLITE_READONLY);
    }
    auto check = PragmaText(s.db, "PRAGMA quick_check", rc);
    if (!check) return fail(rc);
    if (*check != "ok") {
        error = "integrity check: " + *check;
        return fail(SQLITE_CORRUPT);
    }
    rc = Exec(s.db,
              "CREATE TABLE IF NOT EXISTS prefs ("
              "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
              error);
    if (rc != SQLITE_OK) return fail(rc);
    if (creating) {
        // The main file's header (which marks the log) must be on disk before a commit that
        // lives only in the log, or a power cut could leave an empty file beside a log that
        // the next open then throws away. The log itself, and the folder's entries for both
        // files, are synced by the first commit before it returns.
        if ((rc = SyncMainFile(s.db)) != SQLITE_OK) {
            error = fmt::format("cannot sync the new file ({0})", sqlite3_errstr(rc));
            return fail(rc);
        }
    }
    // FULL: a commit survives power loss too, not only a killed process.
    if ((rc = Exec(s.db, "PRAGMA synchronous=FULL", error)) != SQLITE_OK) return fail(rc);

    {
        Statement load;
        rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &load.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(load.stmt)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(load.stmt, 0));
            std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(load.stmt, 0)));
            switch (static_cast<ValueType>(sqlite3_column_int(load.stmt, 1))) {
                case ValueType::Int: s.values[key] = static_cast<int>(sqlite3_column_int64(load.stmt, 2)); break;
                case ValueType::Float: s.values[key] = static_cast<float>(sqlite3_column_double(load.stmt, 2)); break;
                case ValueType::String: {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(load.stmt, 2));
                    s.values[key] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(load.stmt, 2)));
                    break;
                }
                default: EngineWarning(fmt::format("Preference store: skipped a value of unknown type")); break;
            }
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    rc = sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                            SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.remove, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    s.path = path;
    sqlite3_busy_timeout(s.db, SAVE_BUSY_WAIT_MS);
    return OpenFailure::None;
}

// Keeps the damaged file (and its journal) for inspection instead of deleting it; an older
// damaged copy is not overwritten.
void MoveAside(const fs::path& path) {
    fs::path aside = path;
    aside += ".corrupt";
    for (int n = 1; n < 100; ++n) {
        std::error_code ec;
        if (!fs::exists(aside, ec)) break;
        aside = path;
        aside += fmt::format(".corrupt.{0}", n);
    }
    // The side file's changes belong to the damaged contents: kept with them, never applied.
    for (const char* suffix : {"", "-wal", "-shm", PENDING_SUFFIX}) {
        fs::path from = path;
        from += suffix;
        fs::path to = aside;
        to += suffix;
        std::error_code ec;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, to, ec);
        if (ec) EngineError(fmt::format("Preference store: cannot move {0} aside: {1}", from.string(), ec.message()));
    }
}

bool BindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

// Binds a value's type tag to ?2 and the value to ?3.
bool BindValue(sqlite3_stmt* stmt, const Value& value) {
    bool ok = sqlite3_bind_int(stmt, 2, static_cast<int>(TypeOf(value))) == SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
        ok = ok && sqlite3_bind_int64(stmt, 3, *i) == SQLITE_OK;
    } else if (const float* f = std::get_if<float>(&value)) {
        ok = ok && sqlite3_bind_double(stmt, 3, *f) == SQLITE_OK;
    } else {
        const auto& text = std::get<std::string>(value);
        ok = ok && sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
    }
    return ok;
}

bool WriteOne(Store& s, const std::string& key, const Value* value) {
    sqlite3_stmt* stmt = value ? s.upsert : s.remove;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    bool ok = BindKey(stmt, key);
    if (value) ok = ok && BindValue(stmt, *value);
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

// Reads a row of one type-tagged value (columns from, from + 1) as the main table stores it.
std::optional<Value> ReadValue(sqlite3_stmt* stmt, int from) {
    switch (static_cast<ValueType>(sqlite3_column_int(stmt, from))) {
        case ValueType::Int: return Value(static_cast<int>(sqlite3_column_int64(stmt, from + 1)));
        case ValueType::Float: return Value(static_cast<float>(sqlite3_column_double(stmt, from + 1)));
        case ValueType::String: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, from + 1));
            return Value(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, from + 1))));
        }
        default: return std::nullopt;
    }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Copies every pending change into the side file in one transaction of its own, so an older
// copy stays whole when this one cannot be written.
bool WritePendingFile(Store& s, std::string& error) {
    sqlite3* db = nullptr;
    const fs::path path = PendingPath(s.path);
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string token = NewToken();
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL", error);
    if (rc == SQLITE_OK)
        rc =
            Exec(db,
                 "BEGIN IMMEDIATE;"
                 "CREATE TABLE IF NOT EXISTS pending (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                 "CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "DELETE FROM pending; DELETE FROM meta;",
                 error);
    if (rc == SQLITE_OK) {
        Statement insert;
        rc = sqlite3_prepare_v2(db, "INSERT INTO pending (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert.stmt, nullptr);
        for (auto it = s.dirty.begin(); rc == SQLITE_OK && it != s.dirty.end(); ++it) {
            sqlite3_reset(insert.stmt);
            sqlite3_clear_bindings(insert.stmt);
            auto found = s.values.find(*it);
            bool ok = BindKey(insert.stmt, *it);
            if (found == s.values.end()) {
                ok = ok && sqlite3_bind_int(insert.stmt, 2, DELETED_TYPE) == SQLITE_OK;
            } else {
                ok = ok && BindValue(insert.stmt, found->second);
            }
            rc = ok ? sqlite3_step(insert.stmt) : SQLITE_ERROR;
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) {
        Statement meta;
        rc = sqlite3_prepare_v2(db, "INSERT INTO meta (name, value) VALUES ('token', ?1), ('clear_all', ?2)", -1, &meta.stmt,
                                nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(meta.stmt, 1, token.data(), static_cast<int>(token.size()), SQLITE_STATIC);
            sqlite3_bind_int(meta.stmt, 2, s.clearAll ? 1 : 0);
            rc = sqlite3_step(meta.stmt);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT", error);
    if (rc != SQLITE_OK) {
        if (error.empty()) error = fmt::format("{0} ({1})", DbError(db), rc);
        std::string ignored;
        if (db) Exec(db, "ROLLBACK", ignored);
    }
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) return false;
    s.pendingToken = token;
    s.pendingFileCurrent = true;
    return true;
}

// Applies what an earlier session copied into the side file and could not commit; the changes
// stay pending until a save commits them. A copy the database already took in is deleted.
void ApplyPendingFile(Store& s) {
    const fs::path path = PendingPath(s.path);
    std::error_code absent;
    if (!fs::exists(path, absent)) return;
    sqlite3* db = nullptr;
    std::string token;
    bool clearAll = false;
    std::vector<std::pair<std::string, std::optional<Value>>> changes;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    bool empty = false;  // created, and its first copy never committed (a full disk, a kill)
    if (rc == SQLITE_OK) {
        Statement tables;
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &tables.stmt, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(tables.stmt)) == SQLITE_ROW) {
            empty = sqlite3_column_int(tables.stmt, 0) == 0;
            rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK && !empty) {
        Statement meta;
        rc = sqlite3_prepare_v2(db, "SELECT name, value FROM meta", -1, &meta.stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(meta.stmt)) == SQLITE_ROW) {
            const std::string name = ColumnText(meta.stmt, 0);
            if (name == "token") token = ColumnText(meta.stmt, 1);
            if (name == "clear_all") clearAll = sqlite3_column_int(meta.stmt, 1) != 0;
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK && !empty) {
        Statement rows;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM pending", -1, &rows.stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
            changes.emplace_back(ColumnText(rows.stmt, 0), ReadValue(rows.stmt, 1));
            if (sqlite3_column_int(rows.stmt, 1) != DELETED_TYPE && !changes.back().second) rc = SQLITE_MISMATCH;
            if (rc == SQLITE_ROW) rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    const std::string readError = rc == SQLITE_OK ? std::string() : fmt::format("{0} ({1})", DbError(db), rc);
    sqlite3_close_v2(db);
    std::error_code ec;
    if (empty) {
        fs::remove(path, ec);
        return;
    }
    if (!readError.empty() || token.empty()) {
        EngineError(fmt::format("Preference store: the unsaved changes in {0} cannot be read ({1}); moved aside", path.string(),
                                readError.empty() ? "no token" : readError));
        fs::path aside = path;
        aside += ".corrupt";
        fs::rename(path, aside, ec);
        return;
    }
    if (token == AbsorbedToken(s.db)) {
        fs::remove(path, ec);  // taken in by a commit that a kill kept from deleting it
        return;
    }
    if (clearAll) {
        s.values.clear();
        s.dirty.clear();
        s.clearAll = true;
    }
    for (auto& [key, value] : changes) {
        if (value) {
            s.values[key] = std::move(*value);
        } else {
            s.values.erase(key);
        }
        s.dirty.insert(key);
    }
    s.pendingToken = token;
    s.pendingFileCurrent = true;
    EngineWarning(fmt::format("Preference store: {0} changes an earlier session could not save are applied", changes.size()));
}

// Records in the open transaction that the side file with the pending token is taken in.
bool AbsorbPendingToken(Store& s, std::string& error) {
    if (Exec(s.db, "CREATE TABLE IF NOT EXISTS store_meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", error) !=
        SQLITE_OK)
        return false;
    Statement upsert;
    bool ok = sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO store_meta (name, value) VALUES ('absorbed_pending', ?1)", -1,
                                 &upsert.stmt, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(upsert.stmt, 1, s.pendingToken.data(), static_cast<int>(s.pendingToken.size()), SQLITE_STATIC) ==
                   SQLITE_OK;
    ok = ok && sqlite3_step(upsert.stmt) == SQLITE_DONE;
    if (!ok) error = DbError(s.db);
    return ok;
}

// A save that could not commit: its changes stay pending (and readable), are copied into the
// side file, and the next save or the frame loop's retry commits them. Logged once a streak.
bool SaveFailed(Store& s, bool busy, const std::string& error) {
    s.saveFailing = true;
    std::string copyError;
    const bool copied = s.pendingFileCurrent || WritePendingFile(s, copyError);
    if (!s.failureReported) {
        const std::string what = busy ? "the database is busy" : "save failed: " + error;
        const std::string copy = copied ? "" : fmt::format("; they cannot be copied aside either ({0})", copyError);
        const std::string line = fmt::format("Preference store: {0}; {1} changes kept pending{2}", what, s.dirty.size(), copy);
        if (busy) {
            EngineWarning(line);
        } else {
            EngineError(line);
        }
        s.failureReported = true;
    }
    return false;
}

bool SaveLocked(Store& s) {
    if (!s.db) {
        if (s.degraded) return false;  // keep the changes: nowhere to put them
        s.dirty.clear();
        s.clearAll = false;
        return true;
    }
    if (s.dirty.empty() && !s.clearAll) return true;
    std::string error;
    const int begin = Exec(s.db, "BEGIN IMMEDIATE", error);
    if ((begin & 0xff) == SQLITE_BUSY || (begin & 0xff) == SQLITE_LOCKED) return SaveFailed(s, true, error);
    if (begin != SQLITE_OK) return SaveFailed(s, false, error);
    bool ok = true;
    if (s.clearAll) ok = Exec(s.db, "DELETE FROM prefs", error) == SQLITE_OK;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto found = s.values.find(*it);
        ok = WriteOne(s, *it, found == s.values.end() ? nullptr : &found->second);
        if (!ok) error = DbError(s.db);
    }
    if (ok && !s.pendingToken.empty()) ok = AbsorbPendingToken(s, error);
    if (ok) ok = Exec(s.db, "COMMIT", error) == SQLITE_OK;
    if (!ok) {
        std::string ignored;
        Exec(s.db, "ROLLBACK", ignored);
        return SaveFailed(s, false, error);
    }
    if (!s.pendingToken.empty() || s.failureReported) {
        // Taken in; or only a copy that could not be written (empty, or older than the commit).
        std::error_code ec;
        fs::remove(PendingPath(s.path), ec);
        s.pendingToken.clear();
    }
    if (s.failureReported)
        EngineWarning(fmt::format("Preference store: saved again; {0} pending changes written", s.dirty.size()));
    s.dirty.clear();
    s.clearAll = false;
    s.saveFailing = false;
    s.failureReported = false;
    s.pendingFileCurrent = false;
    return true;
}

void ForgetFailures(Store& s) {
    s.saveFailing = false;
    s.failureReported = false;
    s.pendingToken.clear();
    s.pendingFileCurrent = false;
}

void Touch(Store& s, std::string_view key) {
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
    s.pendingFileCurrent = false;
}

template <typename T>
void SetValue(std::string_view key, T value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), Value(std::move(value)));
    } else {
        it->second = Value(std::move(value));
    }
    Touch(s, key);
}

template <typename T>
const T* Find(Store& s, std::string_view key) {
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

bool Prefs::Open(const fs::path& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (s.db) sqlite3_busy_timeout(s.db, CLOSE_BUSY_WAIT_MS);
    SaveLocked(s);
    CloseDb(s);
    s.path.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.degraded = false;
    ForgetFailures(s);

    if (path.has_parent_path()) Files::CreateDirectories(path.parent_path());
    std::string error;
    OpenFailure failure = TryOpen(s, path, error);
    if (failure == OpenFailure::None) {
        // Changes an earlier session could not commit are written now when the database takes
        // them, else they stay pending like any failed save.
        ApplyPendingFile(s);
        SaveLocked(s);
        return true;
    }
    if (failure == OpenFailure::Unavailable) {
        EngineError(
            fmt::format("Preference store: {0} is unavailable ({1}); keeping values in memory only", path.string(), error));
        s.degraded = true;
        return false;
    }
    EngineError(
        fmt::format("Preference store: {0} cannot be opened ({1}); moving it aside and starting empty", path.string(), error));
    MoveAside(path);
    error.clear();
    if (TryOpen(s, path, error) == OpenFailure::None) return true;
    EngineError(fmt::format("Preference store: cannot create {0} ({1}); keeping values in memory only", path.string(), error));
    s.degraded = true;
    return false;
}

bool Prefs::OpenDefault() { return Open(Files::PersistentDir() / DEFAULT_FILE_NAME); }

void Prefs::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (s.db) sqlite3_busy_timeout(s.db, CLOSE_BUSY_WAIT_MS);
    SaveLocked(s);
    CloseDb(s);
    s.path.clear();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.degraded = false;
    ForgetFailures(s);
}

bool Prefs::IsOpen() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

fs::path Prefs::CurrentPath() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.db ? s.path : fs::path();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const int* v = Find<int>(s, key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const float* v = Find<float>(s, key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const std::string* v = Find<std::string>(s, key);
    return v ? *v : defaultValue;
}

bool Prefs::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.values.find(key) != s.values.end();
}

void Prefs::SetInt(std::string_view key, int value) { SetValue(key, value); }

void Prefs::SetFloat(std::string_view key, float value) { SetValue(key, value); }

void Prefs::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

void Prefs::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    Touch(s, key);
}

void Prefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
    s.pendingFileCurrent = false;
}

namespace {
Prefs::CommitHook& TheCommitHook() {
    static Prefs::CommitHook hook;
    return hook;
}

Prefs::RetryCommit& TheRetryCommit() {
    static Prefs::RetryCommit commit;
    return commit;
}
}  // namespace

bool Prefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const bool pending = s.db != nullptr && (!s.dirty.empty() || s.clearAll);
    const bool saved = SaveLocked(s);
    if (saved && pending && TheCommitHook()) TheCommitHook()(s.path);
    return saved;
}

void Prefs::SetCommitHookForTests(CommitHook hook) { TheCommitHook() = std::move(hook); }

bool Prefs::HasPendingChanges() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return !s.dirty.empty() || s.clearAll;
}

bool Prefs::IsWritable() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return !s.degraded;
}

bool Prefs::IsSaveFailing() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.degraded || s.saveFailing;
}

void Prefs::SetRetryCommit(RetryCommit commit) { TheRetryCommit() = std::move(commit); }

void Prefs::RetryPendingSave() {
    Store& s = TheStore();
    {
        std::lock_guard lock(s.mutex);
        if (!s.db || !s.saveFailing) return;
    }
    // A copy: the commit may replace itself.
    if (const RetryCommit commit = TheRetryCommit()) {
        commit();
        return;
    }
    Save();
}

}  // namespace engine::io
