#include "services/Local/JsonLinesFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/loop/Clock.h"

namespace services {

JsonLinesFile::JsonLinesFile(std::string fileName) : _fileName(std::move(fileName)) {}

JsonLinesFile::~JsonLinesFile() {
    if (_fd >= 0) ::close(_fd);
}

std::filesystem::path JsonLinesFile::Path() const { return engine::io::Files::PersistentDir() / "services" / _fileName; }

bool JsonLinesFile::EnsureOpen(const std::filesystem::path& path) {
    if (_fd >= 0 && path == _openPath) {
        struct stat open {};
        struct stat named {};
        // Still the file at that name: not deleted, not replaced by another.
        if (::fstat(_fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_ino == named.st_ino &&
            open.st_dev == named.st_dev)
            return true;
    }
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _openPath.clear();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (_fd < 0) return false;
    _openPath = path;
    return true;
}

void JsonLinesFile::Append(nlohmann::json record) {
    record["utc_ms"] = engine::Clock::Current().UtcNowMilliseconds();
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path path = Path();
    std::lock_guard lock(_mutex);
    bool ok = EnsureOpen(path);
    // One write per line: with O_APPEND the line lands whole at the end, and it is with the
    // system as soon as the call returns.
    for (size_t done = 0; ok && done < line.size();) {
        const ssize_t n = ::write(_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    if (!ok) engine::EngineWarning("Could not append to " + path.string());
}

}  // namespace services
