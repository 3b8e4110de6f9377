#pragma once
#include <optional>
#include <string>

#include "TavrixSDK/Core/TavrixSdkConfig.h"

// Handed to every module when the SDK starts. No module reads it yet.
struct TavrixSdkContext {
    std::optional<std::string> UserId;      // none in this game
    std::optional<TavrixSdkConfig> Config;  // none when the asset is missing
    bool IsProductionMode = false;
};
