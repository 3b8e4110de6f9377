/*
 * Takes a folder's lock by opening its lock file and calling flock without waiting; the descriptor
 * then passes to the returned object, whose destructor closes it.
 */
#include "engine/io/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine::io {

FolderLock::Result FolderLock::TryAcquire(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error is not examined: if the folder is still missing, the open below fails and supplies
    // the message.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = folder / FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {Outcome::Unavailable, nullptr, path.string() + ": " + std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {Outcome::InUse, nullptr, "another instance is using " + folder.string()};
        return {Outcome::Unavailable, nullptr, path.string() + ": " + std::strerror(error)};
    }
    return {Outcome::Acquired, std::unique_ptr<FolderLock>(new FolderLock(fd)), {}};
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace engine::io
