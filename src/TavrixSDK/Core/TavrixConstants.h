/*
 * Compile-time constants of the SDK: its version and name, the configuration path and an undefined
 * marker.
 */
#pragma once

struct TavrixConstants {
    static constexpr const char* SDK_VERSION = "1.1.0";
    static constexpr const char* SDK_NAME = "Tavrix SDK";
    static constexpr const char* TAVRIX_SDK_CONFIG_RESOURCE_PATH = "TavrixSdk/TavrixSdkConfig";
    static constexpr int UNDEFINED_VALUE = -1;
};
