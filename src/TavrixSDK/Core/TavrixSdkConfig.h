#pragma once
#include <optional>
#include <string>

// The SDK's configuration asset. Nothing in the game reads its values.
struct TavrixSdkConfig {
    std::string BackendBaseUrlCode;
    std::string GoogleIOSWebClientId;
    std::string GoogleAndroidWebClientId;
    std::string GoogleWebClientId;

    // The data asset at `resourcePath` (+ ".json") in the assets folder; none when missing or bad.
    static std::optional<TavrixSdkConfig> Load(const std::string& resourcePath);
};
