#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

// One scratch folder for the whole test program (a log folder its fixtures share), its own
// however many programs run at once; removed at exit.
inline const std::filesystem::path& ProgramTempDir() {
    static const TempDir dir;
    return dir.Path();
}
