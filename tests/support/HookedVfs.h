/*
 * Puts a thin layer between SQLite and its default file system so that tests can watch or refuse
 * file changes. Each opened file gets a wrapper record followed in the same memory by the real
 * file, and the method table forwards every call to that real file. Writes and truncates ask a
 * hook first and report afterwards, while syncs only report. The full-disk class is built on the
 * refusing hook. The callbacks find the live object through a static pointer, which is why only
 * one may exist.
 */
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <sqlite3.h>

// The database library's default file system with hooks on what reaches the files: while it
// lives it is the default, so every connection opened meanwhile goes through it. Hooks get the
// file's name (no folder). One at a time.
class HookedVfs {
public:
    // Before a write or truncate: SQLITE_OK lets it through, anything else is its result.
    std::function<int(const std::string& name)> beforeWrite;
    // After a write, truncate or sync that went through, with its result.
    std::function<void(const std::string& name, bool isSync, int rc)> afterWrite;
    // Runs before the file is removed and cannot stop the removal.
    std::function<void(const std::string& name)> onDelete;

    HookedVfs() {
        _real = sqlite3_vfs_find(nullptr);
        // Copying the default keeps its other entries, such as path and access handling, so only
        // open and delete are replaced.
        _vfs = *_real;
        _vfs.zName = "hooked";
        // SQLite allocates this many bytes per file handle, so the size covers the wrapper and the
        // real file behind it: a 24-byte wrapper and a 120-byte real file need 144.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.xOpen = &HookedVfs::Open;
        _vfs.xDelete = &HookedVfs::Delete;
        _current = this;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~HookedVfs() {
        // The real file system becomes the default again before this one is removed, so the choice
        // of default is not left to SQLite. Connections opened through the hooks must be closed by
        // now, as they still point at _vfs.
        sqlite3_vfs_register(_real, 1);
        sqlite3_vfs_unregister(&_vfs);
        _current = nullptr;
    }
    // SQLite and _current hold this object's address, so it must not be copied.
    HookedVfs(const HookedVfs&) = delete;
    HookedVfs& operator=(const HookedVfs&) = delete;

private:
    struct File {
        // Must stay first: SQLite passes a pointer to this base, and Of() casts it back to the
        // whole record.
        sqlite3_file base;
        sqlite3_file* real;
        std::string* name;
    };
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }
    static int Before(sqlite3_file* f) {
        return _current && _current->beforeWrite ? _current->beforeWrite(*Of(f).name) : SQLITE_OK;
    }
    static int After(sqlite3_file* f, bool isSync, int rc) {
        if (_current && _current->afterWrite) _current->afterWrite(*Of(f).name, isSync, rc);
        return rc;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        File& f = Of(file);
        // The real file starts right after the wrapper, in the extra room asked for through
        // szOsFile.
        f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
        // SQLite passes a null name for temporary files, which get an empty one here. The string
        // lives on the heap because SQLite supplies raw memory and runs no destructor on it.
        f.name = new std::string(name ? std::filesystem::path(name).filename().string() : "");
        const int rc = _real->xOpen(_real, name, f.real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so this mirrors
        // what the real open left. When it is null no close will follow, and the name is freed
        // here instead.
        f.base.pMethods = f.real->pMethods ? &Methods() : nullptr;
        if (!f.base.pMethods) delete f.name;
        return rc;
    }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        if (_current && _current->onDelete) _current->onDelete(std::filesystem::path(name).filename().string());
        return _real->xDelete(_real, name, syncDir);
    }
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = [] {
            sqlite3_io_methods m{};
            // Version 3 tells SQLite that the shared-memory and fetch entries exist, so they are
            // filled in below and forwarded as well.
            m.iVersion = 3;
            m.xClose = [](sqlite3_file* f) {
                const int rc = Real(f)->pMethods->xClose(Real(f));
                delete Of(f).name;
                return rc;
            };
            m.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); };
            m.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                const int refused = Before(f);
                // A refused write never reaches the real file, and afterWrite is not called for
                // it.
                return refused != SQLITE_OK ? refused : After(f, false, Real(f)->pMethods->xWrite(Real(f), b, n, o));
            };
            m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                const int refused = Before(f);
                return refused != SQLITE_OK ? refused : After(f, false, Real(f)->pMethods->xTruncate(Real(f), size));
            };
            // No hook is asked first, so a sync cannot be refused, only observed.
            m.xSync = [](sqlite3_file* f, int flags) { return After(f, true, Real(f)->pMethods->xSync(Real(f), flags)); };
            m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); };
            m.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
            m.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); };
            m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); };
            m.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); };
            m.xShmMap = [](sqlite3_file* f, int pg, int size, int extend, void volatile** p) {
                return Real(f)->pMethods->xShmMap(Real(f), pg, size, extend, p);
            };
            m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            m.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
            m.xShmUnmap = [](sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); };
            m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, p);
            };
            m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); };
            return m;
        }();
        return methods;
    }

    // Static because SQLite's callbacks carry no pointer to the HookedVfs object.
    static inline sqlite3_vfs* _real = nullptr;
    static inline HookedVfs* _current = nullptr;
    sqlite3_vfs _vfs{};
};

// A disk that is full while the marker file exists (or while full is set): every write and
// truncate fails as a full disk makes it fail. Reads and syncs go on.
class FullDiskVfs {
public:
    explicit FullDiskVfs(std::filesystem::path marker = {}) : _marker(std::move(marker)) {
        // Asked anew at each write, so the disk can fill up or free up while a connection is open.
        _vfs.beforeWrite = [this](const std::string&) { return IsFull() ? SQLITE_FULL : SQLITE_OK; };
    }
    bool IsFull() const {
        std::error_code ec;
        // The error-code overload does not throw on a failed check; it returns false, which counts
        // as not full.
        return full || (!_marker.empty() && std::filesystem::exists(_marker, ec));
    }
    bool full = false;

private:
    std::filesystem::path _marker;
    HookedVfs _vfs;
};
