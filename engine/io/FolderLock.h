#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine::io {

// An exclusive lock on a folder for as long as the object lives: a ".lock" file inside it held
// with flock, so two processes never share one data folder (the second would save over the
// first one's progress). The lock goes with the process, however it ends.
class FolderLock {
public:
    static constexpr const char* FILE_NAME = ".lock";

    enum class Outcome { Acquired, InUse, Unavailable };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::unique_ptr<FolderLock> lock;  // set when acquired
        std::string error;                 // why not, otherwise
    };
    // InUse when another holder has the folder; Unavailable when the lock file cannot be made
    // (a read-only folder, a full disk): the caller goes on without the lock.
    static Result TryAcquire(const std::filesystem::path& folder);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace engine::io
