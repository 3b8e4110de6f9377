/*
 * Reads a built-in JSON file from the assets folder and parses it afresh on each call, giving none
 * instead of throwing when the file is missing, unreadable or malformed.
 */
#include "ResourcesScope/Utility/DataAssets.h"

#include <string>

#include <fmt/format.h>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

namespace {
constexpr const char* LOG_TAG = "Resources";
}

std::optional<nlohmann::json> DataAssets::LoadJson(std::string_view resourcePath) {
    const auto path = engine::io::Files::SafeJoin(engine::io::Files::AssetsDir(), std::string(resourcePath) + EXTENSION);
    if (!path || !engine::io::Files::IsFile(*path)) return std::nullopt;
    const auto text = engine::io::Files::ReadAllText(*path);
    if (!text) return std::nullopt;
    try {
        // Parse errors end here, so callers need no try block and only test for a value.
        return engine::io::ParseJson(*text);
    } catch (const nlohmann::json::exception& e) {
        TavrixLog::ErrorLog(fmt::format("Data asset {0} could not be read: {1}", resourcePath, e.what()), LOG_TAG);
        return std::nullopt;
    }
}
