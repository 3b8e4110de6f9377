#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "support/HookedVfs.h"
#include "support/TempDir.h"

extern char** environ;

using engine::io::Prefs;

namespace {

// ---- Child writer for the crash test. When the test binary is started with these variables it
// never reaches the tests: it saves in a loop, reporting each committed counter on a pipe, until
// the parent kills it.
constexpr const char* CHILD_DB_ENV = "LETTERBREAK_PREFS_CRASH_DB";
constexpr const char* CHILD_FD_ENV = "LETTERBREAK_PREFS_CRASH_FD";
constexpr const char* CHILD_MODE_ENV = "LETTERBREAK_PREFS_CHILD_MODE";
constexpr int CHILD_KEYS = 40;

// Contents tied to the counter, so a torn commit shows as a mismatch.
std::string Payload(int counter) {
    return std::string(static_cast<size_t>(counter * 37 % 3000), static_cast<char>('a' + counter % 26));
}

[[noreturn]] void RunCrashChild(const char* db, int fd) {
    if (!Prefs::Open(db)) ::_exit(3);
    for (int counter = Prefs::GetInt("counter") + 1;; ++counter) {
        Prefs::SetInt("counter", counter);
        Prefs::SetString("payload", Payload(counter));
        Prefs::SetFloat("half", static_cast<float>(counter) / 2.0f);
        for (int k = 0; k < CHILD_KEYS; ++k) Prefs::SetInt("k" + std::to_string(k), counter);
        if (counter % 7 == 0)
            Prefs::DeleteKey("sometimes");
        else
            Prefs::SetInt("sometimes", counter);
        if (!Prefs::Save()) ::_exit(4);
        if (::write(fd, &counter, sizeof counter) != sizeof counter) ::_exit(5);
    }
}

// Saves some changes, makes more, and exits without saving them.
[[noreturn]] void RunUnsavedChild(const char* db) {
    if (!Prefs::Open(db)) ::_exit(3);
    Prefs::SetInt("saved", 1);
    Prefs::SetInt("deleted", 2);
    if (!Prefs::Save()) ::_exit(4);
    Prefs::SetInt("saved", 10);
    Prefs::SetInt("unsaved", 4);
    Prefs::DeleteKey("deleted");
    ::_exit(0);
}

const bool g_childStarted = [] {
    const char* mode = std::getenv(CHILD_MODE_ENV);
    const char* db = std::getenv(CHILD_DB_ENV);
    const char* fd = std::getenv(CHILD_FD_ENV);
    if (mode && db && std::string(mode) == "crash" && fd) RunCrashChild(db, std::atoi(fd));
    if (mode && db && std::string(mode) == "unsaved") RunUnsavedChild(db);
    return false;
}();

// Starts this test binary again as a child in the given mode; returns its pid.
pid_t SpawnChild(const std::string& mode, const std::string& db, int fd) {
    std::string modeVar = std::string(CHILD_MODE_ENV) + "=" + mode;
    std::string dbVar = std::string(CHILD_DB_ENV) + "=" + db;
    std::string fdVar = std::string(CHILD_FD_ENV) + "=" + std::to_string(fd);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(modeVar.data());
    env.push_back(dbVar.data());
    env.push_back(fdVar.data());
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) != 0) return -1;
    return pid;
}

// Runs a child to its end; its exit code, or -1.
int RunChild(const std::string& mode, const std::string& db, int fd) {
    pid_t pid = SpawnChild(mode, db, fd);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Prefs::Open(Db())); }
    void TearDown() override { Prefs::Close(); }
    std::filesystem::path Db() const { return _dir / "prefs.db"; }
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(Db()));
    }

    TempDir _dir;
};

TEST_F(PrefsTest, GettersFollowTheTypeOfTheStoredValue) {
    Prefs::SetInt("i", 42);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "h\xC3\xA9llo");
    Prefs::SetString("empty", "");

    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // A key read as another type gives the default (-1, -1, "def").
    // clang-format off
    const Case cases[] = {
        {"i", 42, -1.0f, "def"},
        {"f", -1, 2.5f, "def"},
        {"s", -1, -1.0f, "h\xC3\xA9llo"},
        {"empty", -1, -1.0f, ""},
        {"absent", -1, -1.0f, "def"},
    };
    // clang-format on
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (pass ? " after reopen" : " in memory"));
            EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat);
            EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asString);
            EXPECT_EQ(Prefs::HasKey(c.key), std::string(c.key) != "absent");
        }
        ASSERT_TRUE(Prefs::Save());
        Reopen();
    }
}

TEST_F(PrefsTest, ExtremeValuesAndOddKeysSurviveAReopen) {
    const std::string nulKey("a\0b", 3);
    const std::string nulValue("x\0y\0z", 5);
    Prefs::SetInt("min", INT32_MIN);
    Prefs::SetInt("max", INT32_MAX);
    Prefs::SetFloat("tiny", 1.17549435e-38f);
    Prefs::SetFloat("pi", 3.14159274f);
    Prefs::SetString(nulKey, nulValue);
    Prefs::SetString("quote'; DROP TABLE prefs;--", "v");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(Prefs::GetFloat("pi"), 3.14159274f);
    EXPECT_EQ(Prefs::GetString(nulKey), nulValue);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetString("quote'; DROP TABLE prefs;--"), "v");
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValue) {
    Prefs::SetInt("k", 5);
    Prefs::SetString("k", "five");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "five");
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetString("k"), "five");
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
}

TEST_F(PrefsTest, AProcessThatDiesWithoutSavingKeepsOnlyItsSavedValues) {
    Prefs::Close();
    ASSERT_EQ(RunChild("unsaved", Db().string(), -1), 0);
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("saved"), 1);
    EXPECT_EQ(Prefs::GetInt("deleted"), 2);
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
}

TEST_F(PrefsTest, DeleteAllThenSetKeepsOnlyTheNewKeys) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "x");
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetInt("c", 3);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST_F(PrefsTest, CloseSavesPendingChanges) {
    Prefs::SetInt("k", 7);
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("k"));  // in memory, empty
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("k"), 7);
}

TEST_F(PrefsTest, ADamagedDatabaseIsLoggedMovedAsideAndReplacedByAnEmptyOne) {
    // A real database, big enough to span many pages, folded back into its main file.
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(1000, 'v'));
    Prefs::Close();
    const auto real = *engine::io::Files::ReadAllBytes(Db());
    ASSERT_GT(real.size(), 100000u);

    std::vector<uint8_t> badPage = real;  // a b-tree page overwritten in the middle of the file
    std::fill(badPage.begin() + 8 * 4096, badPage.begin() + 9 * 4096, 0x5a);
    std::vector<uint8_t> headerThenNoise(real.begin(), real.begin() + 100);
    headerThenNoise.resize(8192, 0x33);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"not a database", std::vector<uint8_t>(8192, 0x5a)},
        {"truncated", std::vector<uint8_t>(real.begin(), real.begin() + real.size() / 2)},
        {"damaged page", badPage},
        {"header then noise", headerThenNoise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::Close();
        std::error_code ec;
        for (const char* suffix : {".corrupt", "-wal", "-shm", ".corrupt-wal", ".corrupt-shm"})
            std::filesystem::remove(Db().string() + suffix, ec);
        ASSERT_TRUE(engine::io::Files::WriteAllBytes(Db(), c.bytes));

        std::vector<std::string> errors;
        engine::SetEngineLogSink([&](engine::EngineLogLevel level, std::string_view message) {
            if (level == engine::EngineLogLevel::Error) errors.emplace_back(message);
        });
        const bool opened = Prefs::Open(Db());
        engine::SetEngineLogSink({});

        ASSERT_TRUE(opened);
        EXPECT_FALSE(errors.empty());
        EXPECT_FALSE(Prefs::HasKey("key1"));
        EXPECT_EQ(engine::io::Files::ReadAllBytes(Db().string() + ".corrupt"), c.bytes);
        Prefs::SetInt("fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        Reopen();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    }
}

TEST_F(PrefsTest, AnUnavailableDatabaseIsLeftAloneAndSavesReportFailure) {
    Prefs::Close();
    // A folder in place of the file: not damage to repair, just unusable.
    ASSERT_TRUE(engine::io::Files::CreateDirectories(_dir / "taken.db"));
    ASSERT_TRUE(engine::io::Files::WriteAllText(_dir / "taken.db/keep.txt", "x"));
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    EXPECT_FALSE(Prefs::Open(_dir / "taken.db"));
    EXPECT_FALSE(Prefs::IsWritable());
    Prefs::SetInt("k", 1);
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    EXPECT_FALSE(Prefs::Save());
    engine::SetEngineLogSink({});
    EXPECT_EQ(engine::io::Files::ReadAllText(_dir / "taken.db/keep.txt"), "x");
    EXPECT_FALSE(engine::io::Files::Exists(_dir / "taken.db.corrupt"));
}

// The default file system of the database library with its sleeps counted: a busy time-out waits
// by sleeping, so a save that gives up at once sleeps zero times.
class SleepCountingVfs {
public:
    SleepCountingVfs() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "sleep-counting";
        _vfs.xSleep = &SleepCountingVfs::Sleep;
        sleeps = 0;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~SleepCountingVfs() {
        sqlite3_vfs_register(_real, 1);
        sqlite3_vfs_unregister(&_vfs);
    }
    SleepCountingVfs(const SleepCountingVfs&) = delete;
    SleepCountingVfs& operator=(const SleepCountingVfs&) = delete;

    static inline std::atomic<int> sleeps{0};

private:
    static int Sleep(sqlite3_vfs*, int microseconds) {
        ++sleeps;
        return _real->xSleep(_real, microseconds);
    }
    static inline sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
};

TEST_F(PrefsTest, ADatabaseHeldByAnotherProcessNeverStallsASaveAndLosesNothing) {
    SleepCountingVfs counting;
    Reopen();  // the store's connection on the counting file system
    Prefs::SetInt("level", 3);
    ASSERT_TRUE(Prefs::Save());
    // Another writer takes the database and keeps it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> warnings;
    engine::SetEngineLogSink([&](engine::EngineLogLevel, std::string_view line) { warnings.emplace_back(line); });

    // One save per found word, as a level makes them: each gives up at once instead of waiting
    // out a busy time-out (seconds each), and every change stays readable.
    for (int word = 1; word <= 5; ++word) {
        Prefs::SetInt("level", 3 + word);
        EXPECT_FALSE(Prefs::Save());
    }
    EXPECT_EQ(SleepCountingVfs::sleeps.load(), 0) << "a save waited for the other writer";
    EXPECT_EQ(Prefs::GetInt("level"), 8);
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_EQ(warnings.size(), 1u) << "the busy store is reported once, not per save";

    Prefs::RetryPendingSave();
    EXPECT_TRUE(Prefs::HasPendingChanges()) << "still held";
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    Prefs::RetryPendingSave();
    EXPECT_FALSE(Prefs::HasPendingChanges()) << "committed once free";
    engine::SetEngineLogSink({});

    // On disk, as the other process sees it.
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'level'", -1, &read, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 8);
    sqlite3_finalize(read);
    sqlite3_close(other);
}

// Another connection that takes the database's write lock and keeps it, as a process that
// hangs on to it would.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& db) {
        EXPECT_EQ(sqlite3_open(db.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLockHolder() { Release(); }
    void Release() {
        if (_db == nullptr) return;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
        _db = nullptr;
    }

private:
    sqlite3* _db = nullptr;
};

// The store's files as a process killed right now leaves them (the shared-memory index is
// rebuilt from the log), copied into another folder; the copy's database path.
std::filesystem::path CopyAsAKillLeavesThem(const std::filesystem::path& db, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const char* suffix : {"", "-wal", ".pending"}) {
        const std::filesystem::path from = db.string() + suffix;
        if (std::filesystem::exists(from))
            std::filesystem::copy_file(from, folder / (db.filename().string() + suffix),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    return folder / db.filename();
}

// Whatever keeps a save from committing, the changes wait and the frame loop's retry commits
// them once the fault has passed; the store says it is failing meanwhile.
TEST_F(PrefsTest, ASaveThatFailsForAnyReasonIsRetriedUntilItCommits) {
    struct Case {
        const char* fault;
        std::function<std::function<void()>(const std::filesystem::path& db, FullDiskVfs&)> begin;  // gives the end of the fault
    };
    const Case cases[] = {
        {"disk full",
         [](const std::filesystem::path&, FullDiskVfs& disk) {
             disk.full = true;
             return [&disk] { disk.full = false; };
         }},
        {"held by another process",
         [](const std::filesystem::path& db, FullDiskVfs&) {
             auto holder = std::make_shared<WriteLockHolder>(db);
             return [holder] { holder->Release(); };
         }},
    };
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        FullDiskVfs disk;
        Reopen();
        Prefs::SetInt("level", 3);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_FALSE(Prefs::IsSaveFailing());

        const std::function<void()> endFault = c.begin(Db(), disk);
        Prefs::SetInt("level", 4);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_TRUE(Prefs::IsSaveFailing());
        Prefs::RetryPendingSave();
        EXPECT_TRUE(Prefs::HasPendingChanges()) << "the fault is still there";
        EXPECT_EQ(Prefs::GetInt("level"), 4);

        endFault();
        Prefs::RetryPendingSave();
        EXPECT_FALSE(Prefs::HasPendingChanges());
        EXPECT_FALSE(Prefs::IsSaveFailing());
        EXPECT_FALSE(std::filesystem::exists(Db().string() + ".pending")) << "no copy is left once committed";
        ASSERT_TRUE(Prefs::Open(CopyAsAKillLeavesThem(Db(), _dir / "killed")));
        EXPECT_EQ(Prefs::GetInt("level"), 4) << "the retry reached the disk";
        Prefs::Close();
        std::filesystem::remove_all(_dir / "killed");
    }
    engine::SetEngineLogSink({});
}

// A write lock that outlasts the process: what the player did meanwhile is in the side file,
// written into the database by the next start, or kept pending while the lock still holds.
TEST_F(PrefsTest, ChangesALockKeptFromTheDatabaseAreWrittenAtTheNextStart) {
    Prefs::SetInt("level", 3);
    Prefs::SetString("gone", "x");
    Prefs::SetString("name", "old");
    ASSERT_TRUE(Prefs::Save());
    std::vector<std::string> lines;
    engine::SetEngineLogSink([&](engine::EngineLogLevel, std::string_view line) { lines.emplace_back(line); });
    auto holder = std::make_unique<WriteLockHolder>(Db());
    Prefs::SetInt("level", 4);
    Prefs::SetFloat("speed", 1.5f);
    Prefs::DeleteKey("gone");
    Prefs::SetString("name", std::string("n\0ew", 4));
    EXPECT_FALSE(Prefs::Save());
    const auto killed = CopyAsAKillLeavesThem(Db(), _dir / "killed");
    const auto stillHeld = CopyAsAKillLeavesThem(Db(), _dir / "still-held");
    holder.reset();

    // The next start, the lock gone: everything is there and on disk, the side file gone.
    ASSERT_TRUE(Prefs::Open(killed));
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_FALSE(Prefs::IsSaveFailing());
    EXPECT_FALSE(std::filesystem::exists(killed.string() + ".pending"));
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(killed));
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(Prefs::GetFloat("speed"), 1.5f);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetString("name"), std::string("n\0ew", 4));
    Prefs::Close();

    // The next start with the lock still held: the changes are back, pending, and the store
    // says it is failing until the lock goes.
    {
        WriteLockHolder again(stillHeld);
        ASSERT_TRUE(Prefs::Open(stillHeld));
        EXPECT_EQ(Prefs::GetInt("level"), 4);
        EXPECT_TRUE(Prefs::HasPendingChanges());
        EXPECT_TRUE(Prefs::IsSaveFailing());
    }
    Prefs::RetryPendingSave();
    EXPECT_FALSE(Prefs::IsSaveFailing());
    Prefs::Close();
    engine::SetEngineLogSink({});
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("changes an earlier session could not save are applied") != std::string::npos;
    }));
}

// A kill between the commit that took the side file in and the file's removal leaves it
// behind: it is older than the database then and must never be applied over it.
TEST_F(PrefsTest, ASideFileTheDatabaseAlreadyTookInIsDroppedNotApplied) {
    Prefs::SetInt("level", 3);
    ASSERT_TRUE(Prefs::Save());
    engine::SetEngineLogSink([](engine::EngineLogLevel, std::string_view) {});
    {
        WriteLockHolder holder(Db());
        Prefs::SetInt("level", 4);
        EXPECT_FALSE(Prefs::Save());
    }
    const std::string pending = Db().string() + ".pending";
    ASSERT_TRUE(std::filesystem::exists(pending));
    std::filesystem::copy_file(pending, _dir / "left-behind");
    ASSERT_TRUE(Prefs::Save());  // takes the side file in
    Prefs::SetInt("level", 5);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    std::filesystem::copy_file(_dir / "left-behind", pending);

    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("level"), 5);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_FALSE(std::filesystem::exists(pending));

    // A side file created and never written (the disk was full) holds nothing and is dropped
    // quietly; one that is not a database is set aside. The store opens as it was either way.
    const std::pair<const char*, bool> others[] = {{"", false}, {"not a database at all, just noise of some length", true}};
    for (const auto& [contents, setAside] : others) {
        SCOPED_TRACE(contents);
        Prefs::Close();
        ASSERT_TRUE(engine::io::Files::WriteAllText(pending, contents));
        ASSERT_TRUE(Prefs::Open(Db()));
        EXPECT_EQ(Prefs::GetInt("level"), 5);
        EXPECT_FALSE(std::filesystem::exists(pending));
        EXPECT_EQ(std::filesystem::exists(pending + ".corrupt"), setAside);
    }
    engine::SetEngineLogSink({});
}

// The default file system with a power cut's view of it: each file's bytes written since its
// last sync are the ones a power cut could take away.
class UnsyncedWritesVfs {
public:
    UnsyncedWritesVfs() {
        unsynced.clear();
        _vfs.afterWrite = [](const std::string& name, bool isSync, int rc) {
            if (!isSync) {
                unsynced[name] = true;
            } else if (rc == SQLITE_OK) {
                unsynced[name] = false;
            }
        };
        _vfs.onDelete = [](const std::string& name) { unsynced.erase(name); };  // gone: nothing left to lose
    }

    // By file name (the database, its "-wal" and "-journal"): whether it has unsynced bytes.
    static bool Unsynced(const std::string& name) { return unsynced.count(name) != 0 && unsynced[name]; }
    static inline std::map<std::string, bool> unsynced;

private:
    HookedVfs _vfs;
};

// A new store is built without a sync per step, yet nothing a power cut could take away is
// ever needed: its main file is on disk when it opens, and every save is on disk when it returns.
TEST(PrefsDurability, ANewStoreAndEverySaveAreOnDiskBeforeTheyReturn) {
    TempDir dir;
    UnsyncedWritesVfs vfs;
    const auto db = dir / "prefs.db";
    ASSERT_TRUE(Prefs::Open(db));
    EXPECT_FALSE(UnsyncedWritesVfs::Unsynced("prefs.db")) << "the log's commits would rest on a header not on disk";
    for (int save = 1; save <= 3; ++save) {
        SCOPED_TRACE("save " + std::to_string(save));
        Prefs::SetInt("level", save);
        Prefs::SetString("name", std::string(static_cast<size_t>(save * 1500), 'n'));
        ASSERT_TRUE(Prefs::Save());
        for (const auto& [name, dirty] : UnsyncedWritesVfs::unsynced) EXPECT_FALSE(dirty) << name;
    }
    Prefs::Close();
    for (const auto& [name, dirty] : UnsyncedWritesVfs::unsynced) EXPECT_FALSE(dirty) << name << " after close";
    // And the store that was made that way reads back.
    ASSERT_TRUE(Prefs::Open(db));
    EXPECT_EQ(Prefs::GetInt("level"), 3);
    Prefs::Close();
}

TEST(PrefsWithoutOpen, WorksInMemoryAndWritesNothing) {
    Prefs::Close();
    Prefs::SetInt("k", 3);
    EXPECT_EQ(Prefs::GetInt("k"), 3);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_TRUE(Prefs::CurrentPath().empty());
    Prefs::Close();
}

// The child saves as fast as it can and is killed at a random moment, several times over the same
// database. Each time the store must open cleanly and hold the last reported counter or a later
// one, with every key of that commit matching it.
TEST(PrefsCrash, KilledWriterNeverLosesOrTearsACommit) {
    TempDir dir;
    const std::string db = (dir / "prefs.db").string();
    std::mt19937 rng(20240611);
    int lastSeen = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = SpawnChild("crash", db, fds[1]);
        ::close(fds[1]);
        ASSERT_GT(pid, 0);

        // Let it commit a random number of times, then kill it mid-flight after a random delay.
        const int commitsBeforeKill = std::uniform_int_distribution<int>(1, 60)(rng);
        int reported = lastSeen;
        int value = 0;
        for (int n = 0; n < commitsBeforeKill && ::read(fds[0], &value, sizeof value) == sizeof value; ++n) reported = value;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        while (::read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
        ASSERT_GT(reported, lastSeen) << "child committed nothing";

        ASSERT_TRUE(Prefs::Open(db));
        const int counter = Prefs::GetInt("counter");
        EXPECT_GE(counter, reported);
        EXPECT_LE(counter, reported + 1);  // at most the commit in flight when it died
        EXPECT_EQ(Prefs::GetString("payload"), Payload(counter));
        EXPECT_EQ(Prefs::GetFloat("half"), static_cast<float>(counter) / 2.0f);
        for (int k = 0; k < CHILD_KEYS; ++k) EXPECT_EQ(Prefs::GetInt("k" + std::to_string(k)), counter);
        EXPECT_EQ(Prefs::HasKey("sometimes"), counter % 7 != 0);
        EXPECT_FALSE(std::filesystem::exists(db + ".corrupt"));
        Prefs::Close();
        lastSeen = counter;
    }
}

}  // namespace
