#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

// A fresh folder under the system temp folder, removed with everything in it. Every test that
// needs a scratch folder takes one of these.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lb-test-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) _path = made;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// A fixture's own folder under the system temp folder, named for it and unique per process
// ("<name>_<pid>"): emptied as it is taken, removed with everything in it when it goes. Declare
// it before the members that write into it (a store, a log, the services' records), so it
// outlives their last write.
class NamedTempDir {
public:
    explicit NamedTempDir(std::string_view name)
        : _path(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
        std::filesystem::create_directories(_path, ec);
    }
    ~NamedTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    NamedTempDir(const NamedTempDir&) = delete;
    NamedTempDir& operator=(const NamedTempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

// One scratch folder for the whole test program (a log folder its fixtures share), its own
// however many programs run at once; removed at exit.
inline const std::filesystem::path& ProgramTempDir() {
    static const TempDir dir;
    return dir.Path();
}
