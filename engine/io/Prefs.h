#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::io {

// The key-value preference store: integers, floats and texts under text keys, kept in SQLite
// (WAL mode) so that a crash never loses or tears what was saved. Writes are visible to the
// getters at once and reach the disk on Save() (one transaction), on Close() and when the app
// pauses or quits (the frame loop calls Save()).
// A key holds one type: reading it as another type gives the default.
// Until Open() is called the store lives in memory only, so tests and tools never touch a
// player's folder by accident. Thread-safe.
class Prefs {
public:
    static constexpr const char* DEFAULT_FILE_NAME = "prefs.db";

    // ---- Lifecycle
    // Opens (creating) the database at path and loads it, with the changes a session before could
    // not commit applied and committed (see Save); unsaved values of a store opened before are
    // saved to that one first. A damaged database is logged, moved aside as "<name>.corrupt"
    // (".corrupt.1", ... when that exists) and replaced by an empty one. A database that is only
    // unavailable (locked, unreadable, disk full) is left untouched. False when no database could
    // be opened: the store then works in memory and Save() reports false.
    static bool Open(const std::filesystem::path& path);
    static bool OpenDefault();  // Files::PersistentDir() / DEFAULT_FILE_NAME
    static void Close();        // saves, then back to an empty in-memory store
    static bool IsOpen();
    static std::filesystem::path CurrentPath();  // empty when in memory only

    // ---- Queries
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string defaultValue = "");
    static bool HasKey(std::string_view key);

    // ---- Commands
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits every change since the last save in one transaction. True when nothing was pending,
    // when never opened (memory only), or when the commit succeeded; on failure (the database
    // held by another process, the disk full, an I/O error) the changes stay pending for the next
    // save or retry, and are copied into "<name>.pending" beside the database so that the next
    // Open writes them if this process ends or is killed before they reach the database.
    static bool Save();
    static bool HasPendingChanges();
    // False when Open found no usable database: values live in memory only and nothing is ever
    // written, so what is stored stays as it was (the game tells the player).
    static bool IsWritable();
    // True while what the player does may not be kept: Open found no usable database, or the
    // last save failed and its changes wait for a retry (the game tells the player).
    static bool IsSaveFailing();
    // Commits pending changes when the last save failed, whatever the cause; cheap otherwise.
    // The frame loop calls it about once a second. With a retry commit set, that runs instead.
    static void RetryPendingSave();
    // The owner's own commit, run by RetryPendingSave in place of a plain one, outside the
    // store's lock: a commit of the owner's may write what has to go with any commit (a level's
    // record of the moves waiting in memory), and a retry must carry it as the save it retries
    // did. It commits through Save(). Empty removes it.
    using RetryCommit = std::function<void()>;
    static void SetRetryCommit(RetryCommit commit);

    // Tests: runs after every commit Save() or a retry makes, with the database's path, so a test can copy
    // the files as a kill at that moment would leave them. It must not call the store. Empty
    // removes it.
    using CommitHook = std::function<void(const std::filesystem::path& database)>;
    static void SetCommitHookForTests(CommitHook hook);
};

}  // namespace engine::io
