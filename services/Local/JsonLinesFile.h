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

    // Adds "utc_ms" (the engine clock) to the record before writing it.
    void Append(nlohmann::json record);
    std::filesystem::path Path() const;

private:
    std::string _fileName;
    std::mutex _mutex;
};

}  // namespace services
