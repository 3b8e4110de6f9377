#pragma once
#include <filesystem>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

// What a local stand-in received, appended as one JSON object per line to
// <persistent data folder>/services/<fileName>. Any thread; failures go to the engine log.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string fileName);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Adds "utc_ms" (the engine clock) to the record before writing it.
    void Append(nlohmann::json record);
    std::filesystem::path Path() const;

private:
    bool EnsureOpen(const std::filesystem::path& path);

    std::string _fileName;
    std::mutex _mutex;
    // Kept open between lines (a start writes dozens); reopened when the data folder changes or
    // the file was deleted or moved away.
    int _fd = -1;
    std::filesystem::path _openPath;
};

}  // namespace services
