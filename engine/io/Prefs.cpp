#include "engine/io/Prefs.h"

#include <map>
#include <mutex>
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
    bool busyReported = false;                 // the last save found the database busy (logged once)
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
    for (const char* suffix : {"", "-wal", "-shm"}) {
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

bool WriteOne(Store& s, const std::string& key, const Value* value) {
    sqlite3_stmt* stmt = value ? s.upsert : s.remove;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    bool ok = BindKey(stmt, key);
    if (value) {
        ok = ok && sqlite3_bind_int(stmt, 2, static_cast<int>(TypeOf(*value))) == SQLITE_OK;
        if (const int* i = std::get_if<int>(value)) {
            ok = ok && sqlite3_bind_int64(stmt, 3, *i) == SQLITE_OK;
        } else if (const float* f = std::get_if<float>(value)) {
            ok = ok && sqlite3_bind_double(stmt, 3, *f) == SQLITE_OK;
        } else {
            const auto& text = std::get<std::string>(*value);
            ok = ok && sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
        }
    }
    ok = ok && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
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
    if ((begin & 0xff) == SQLITE_BUSY || (begin & 0xff) == SQLITE_LOCKED) {
        // Another process holds the database: the changes stay pending (and readable) and the
        // next save, or the frame loop's retry, commits them once it is free.
        if (!s.busyReported) {
            EngineWarning(fmt::format("Preference store: the database is busy; {0} changes kept pending", s.dirty.size()));
            s.busyReported = true;
        }
        return false;
    }
    if (begin != SQLITE_OK) {
        EngineError("Preference store: save failed: " + error);
        return false;
    }
    bool ok = true;
    if (s.clearAll) ok = Exec(s.db, "DELETE FROM prefs", error) == SQLITE_OK;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto found = s.values.find(*it);
        ok = WriteOne(s, *it, found == s.values.end() ? nullptr : &found->second);
        if (!ok) error = DbError(s.db);
    }
    if (ok) ok = Exec(s.db, "COMMIT", error) == SQLITE_OK;
    if (!ok) {
        std::string ignored;
        Exec(s.db, "ROLLBACK", ignored);
        // The changes stay pending, so the next save tries again.
        EngineError("Preference store: save failed: " + error);
        return false;
    }
    s.dirty.clear();
    s.clearAll = false;
    s.busyReported = false;
    return true;
}

void Touch(Store& s, std::string_view key) {
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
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
    s.busyReported = false;

    if (path.has_parent_path()) Files::CreateDirectories(path.parent_path());
    std::string error;
    OpenFailure failure = TryOpen(s, path, error);
    if (failure == OpenFailure::None) return true;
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
}

namespace {
Prefs::CommitHook& TheCommitHook() {
    static Prefs::CommitHook hook;
    return hook;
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

void Prefs::RetryPendingSave() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (s.db && s.busyReported) SaveLocked(s);
}

}  // namespace engine::io
