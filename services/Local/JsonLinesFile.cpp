#include "services/Local/JsonLinesFile.h"

#include <fstream>
#include <system_error>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/loop/Clock.h"

namespace services {

JsonLinesFile::JsonLinesFile(std::string fileName) : _fileName(std::move(fileName)) {}

std::filesystem::path JsonLinesFile::Path() const {
    return engine::io::Files::PersistentDir() / "services" / _fileName;
}

void JsonLinesFile::Append(nlohmann::json record) {
    record["utc_ms"] = engine::Clock::Current().UtcNowMilliseconds();
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::filesystem::path path = Path();
    std::lock_guard lock(_mutex);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out || !(out << line)) engine::EngineWarning("Could not append to " + path.string());
}

}  // namespace services
