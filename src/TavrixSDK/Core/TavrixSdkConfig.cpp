/*
 * Reads the SDK configuration from a JSON file in the assets folder. A missing or unreadable file
 * gives none without a log line, while JSON that is not an object also leaves a warning.
 */
#include "TavrixSDK/Core/TavrixSdkConfig.h"

#include <nlohmann/json.hpp>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

std::optional<TavrixSdkConfig> TavrixSdkConfig::Load(const std::string& resourcePath) {
    const auto path = engine::io::Files::AssetsDir() / (resourcePath + ".json");
    if (!engine::io::Files::IsFile(path)) return std::nullopt;
    const auto text = engine::io::Files::ReadAllText(path);
    if (!text) return std::nullopt;
    const nlohmann::json json = engine::io::ParseJson(*text, false);
    if (!json.is_object()) {
        TavrixLog::WarningLog("TavrixSdkConfig is not a JSON object: " + path.string() + "; the SDK starts without it.",
                              "TavrixSDK");
        return std::nullopt;
    }
    TavrixSdkConfig config;
    // An absent key leaves an empty string, so a partly filled file still loads.
    config.BackendBaseUrlCode = json.value("BackendBaseUrlCode", "");
    config.GoogleIOSWebClientId = json.value("GoogleIOSWebClientId", "");
    config.GoogleAndroidWebClientId = json.value("GoogleAndroidWebClientId", "");
    config.GoogleWebClientId = json.value("GoogleWebClientId", "");
    return config;
}
