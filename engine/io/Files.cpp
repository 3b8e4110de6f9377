/*
 * Finds the assets and data folders, vets relative names, and reads, writes, lists and deletes
 * files, with failure reported through the return value. A folder look-up tries the path set at
 * run time, then the environment, then a fixed fallback; the set paths are shared between threads
 * and sit behind g_dirMutex. The text calls are thin layers over the byte calls. A write goes to a
 * temporary file that is flushed, closed and renamed over the target, in that order.
 */
#include "engine/io/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/EngineLog.h"

namespace fs = std::filesystem;

namespace engine::io {
namespace {

// Guards the two paths below. An empty path means that none is set, which sends the getters on to
// the environment.
std::mutex g_dirMutex;
fs::path g_assetsDir;
fs::path g_persistentDir;

// An unset variable and one set to nothing both give an empty string, so callers move on to their
// next choice in either case.
std::string EnvOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Closes the descriptor on every path out.
struct FdGuard {
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0) ::close(fd);
    }
};

// write may take fewer bytes than asked: if 60 of 100 go out, the next call starts at byte 60 with
// 40 left. On false, errno still holds the reason, and the caller must save it before its next
// system call.
bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; failure here is not worth failing the write for.
void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which open would reject, so the working folder
    // stands in for it.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::vector<fs::path> ListEntries(const fs::path& dir, bool wantDirs) {
    std::vector<fs::path> out;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        EngineWarning(fmt::format("Cannot list folder {0}: {1}", dir.string(), ec.message()));
        return out;
    }
    for (const auto& entry : it) {
        // The type tests follow symbolic links, so a link to a file is listed as a file. An entry
        // whose type cannot be read fails both tests and is left out.
        std::error_code typeEc;
        bool isDir = entry.is_directory(typeEc);
        bool isFile = entry.is_regular_file(typeEc);
        if ((wantDirs && isDir) || (!wantDirs && isFile)) out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

fs::path Files::AssetsDir() {
    {
        std::lock_guard lock(g_dirMutex);
        if (!g_assetsDir.empty()) return g_assetsDir;
    }
    std::string env = EnvOr("LETTERBREAK_ASSETS_DIR");
    return env.empty() ? fs::path("data") : fs::path(env);
}

// The environment is read again on each call, outside the lock. LETTERBREAK_DATA_DIR is taken as
// it stands, while XDG_DATA_HOME=/x gives /x/letterbreak. With HOME missing too, the folder is
// relative to the working folder.
fs::path Files::PersistentDir() {
    {
        std::lock_guard lock(g_dirMutex);
        if (!g_persistentDir.empty()) return g_persistentDir;
    }
    std::string env = EnvOr("LETTERBREAK_DATA_DIR");
    if (!env.empty()) return fs::path(env);
    std::string xdg = EnvOr("XDG_DATA_HOME");
    if (!xdg.empty()) return fs::path(xdg) / "letterbreak";
    std::string home = EnvOr("HOME");
    if (!home.empty()) return fs::path(home) / ".local" / "share" / "letterbreak";
    return fs::path(".letterbreak");
}

void Files::SetAssetsDir(fs::path path) {
    std::lock_guard lock(g_dirMutex);
    g_assetsDir = std::move(path);
}

void Files::SetPersistentDir(fs::path path) {
    std::lock_guard lock(g_dirMutex);
    g_persistentDir = std::move(path);
}

bool Files::IsSafeRelativeName(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    // C file calls stop at the first NUL, so the name opened would be shorter than the name
    // checked here.
    if (relative.find('\0') != std::string_view::npos) return false;
    if (relative.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is <= so that an empty last part is seen. In "a/" (size 2) the first part ends at
    // 1, start becomes 2, and the empty part there is refused. In "a/b" the last part ends at 3,
    // start becomes 4 and the loop stops.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Files::SafeJoin(const fs::path& root, std::string_view relative) {
    if (!IsSafeRelativeName(relative)) {
        // Quoted with its length only: the name may hold control characters.
        EngineWarning(fmt::format("Refused the unsafe name of {0} bytes under {1}", relative.size(), root.string()));
        return std::nullopt;
    }
    return root / fs::path(std::string(relative));
}

bool Files::Exists(const fs::path& path) {
    // An error, such as a parent folder that may not be searched, reads as false and is not
    // logged.
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Files::IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<uint64_t> Files::FileSize(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<uint64_t>(size);
}

std::optional<std::vector<uint8_t>> Files::ReadAllBytes(const fs::path& path) {
    FdGuard guard{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (guard.fd < 0) {
        EngineWarning(fmt::format("Cannot read {0}: {1}", path.string(), ErrnoText(errno)));
        return std::nullopt;
    }
    struct stat st {};
    // Asking the open descriptor rather than the path means the answer concerns the very file
    // being read, even if the path is replaced meanwhile. Folders must be turned away here because
    // a read-only open accepts them.
    if (::fstat(guard.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        EngineWarning(fmt::format("Cannot read {0}: not a file", path.string()));
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows or shrinks after fstat is still handled.
    out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(guard.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            EngineWarning(fmt::format("Cannot read {0}: {1}", path.string(), ErrnoText(errno)));
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

std::optional<std::string> Files::ReadAllText(const fs::path& path) {
    auto bytes = ReadAllBytes(path);
    if (!bytes) return std::nullopt;
    // Text editors on some platforms start UTF-8 files with a byte-order mark; it is not text.
    size_t skip = bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF ? 3 : 0;
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end());
}

std::vector<fs::path> Files::ListFiles(const fs::path& dir) { return ListEntries(dir, false); }

std::vector<fs::path> Files::ListDirectories(const fs::path& dir) { return ListEntries(dir, true); }

bool Files::WriteAllBytes(const fs::path& path, std::span<const uint8_t> bytes) {
    static std::atomic<uint64_t> counter{0};
    if (path.filename().empty()) {
        EngineError(fmt::format("Cannot write {0}: no file name", path.string()));
        return false;
    }
    fs::path dir = path.parent_path();
    if (!dir.empty() && !CreateDirectories(dir)) return false;

    // Same folder as the target, so the rename never crosses a file system.
    fs::path temp = path;
    // The process id keeps processes apart and the counter keeps threads apart: process 4321
    // writing save.json first uses save.json.tmp.4321.0, and its next write ends in .1.
    temp += fmt::format(".tmp.{0}.{1}", static_cast<long>(::getpid()), counter.fetch_add(1));
    auto fail = [&](const char* step, int err) {
        EngineError(fmt::format("Cannot write {0} ({1}): {2}", path.string(), step, ErrnoText(err)));
        ::unlink(temp.c_str());
        return false;
    };

    // O_EXCL refuses a temp name that already exists. That is why a failure here returns without
    // calling fail, whose unlink would remove a file this call did not create.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        EngineError(fmt::format("Cannot write {0} (create): {1}", path.string(), ErrnoText(errno)));
        return false;
    }
    if (!WriteFully(fd, bytes.data(), bytes.size())) {
        // Saved first, since close and unlink may overwrite errno.
        int err = errno;
        ::close(fd);
        return fail("write", err);
    }
    // The contents must reach the disk before the rename, or a power cut could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("sync", err);
    }
    if (::close(fd) != 0) return fail("close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    SyncDirectory(dir);
    return true;
}

bool Files::WriteAllText(const fs::path& path, std::string_view text) {
    return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool Files::Delete(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        EngineWarning(fmt::format("Cannot delete {0}: {1}", path.string(), ec.message()));
        return false;
    }
    return true;
}

// The removal may stop partway, so false can mean that part of the tree is already gone.
bool Files::DeleteRecursive(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) {
        EngineWarning(fmt::format("Cannot delete {0}: {1}", path.string(), ec.message()));
        return false;
    }
    return true;
}

bool Files::CreateDirectories(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code dirEc;
    // The result rests on the folder being there, not on ec, so losing a race to another creator
    // still counts as success. A regular file at the path gives false.
    if (fs::is_directory(path, dirEc)) return true;
    EngineError(fmt::format("Cannot create folder {0}: {1}", path.string(), ec ? ec.message() : std::string("not a folder")));
    return false;
}

}  // namespace engine::io
