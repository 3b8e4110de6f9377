#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The device's country: the platform plug-in first, then the runtime's region. Static.
class DeviceCountryCodeProvider {
public:
    DeviceCountryCodeProvider() = delete;

    static constexpr const char* ANDROID_PLUGIN_CLASS = "com.localization.DeviceCountryCodePlugin";
    static constexpr const char* ANDROID_PLUGIN_METHOD = "getCountryCode";

    static std::optional<std::string> GetCountryCode();
    // The plug-in's answer, normalised; none on any failure or off Android.
    static std::optional<std::string> GetAndroidCountryCode();
    // The two-letter region of the current locale, normalised; none on any failure.
    static std::optional<std::string> GetRegionInfoCountryCode();
    // None for empty or blank text, otherwise trimmed and in upper case.
    static std::optional<std::string> NormalizeCountryCode(std::string_view text);

    // What the plug-in and the runtime region answer (raw, before normalising). The defaults read
    // the device record on Android builds and the process locale; tests replace them. A source
    // that throws counts as no answer. An empty function restores the default.
    using CountrySource = std::function<std::optional<std::string>()>;
    static void SetAndroidPluginSource(CountrySource source);
    static void SetRegionSource(CountrySource source);
};
