/*
 * Finds a country code by asking two replaceable sources in turn and bringing either answer to one
 * form. Both lookups go through Ask, which picks the installed source or its default, turns a
 * standard exception into none and normalises the text. The installed sources are process-wide, so
 * a replacement affects each later lookup.
 */
#include "Core/LocalizationSystem/DeviceCountryCodeProvider.h"

#include <cstdlib>
#include <exception>

#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "engine/platform/Device.h"

namespace {

// The plug-in stands for the device record on Android builds; elsewhere the class is absent.
std::optional<std::string> DefaultPlugin() {
    if (!DefineSymbolUtility::IsAndroid()) return std::nullopt;
    return engine::Device::Country();
}

// The process locale's region ("tr_TR.UTF-8" -> "TR").
std::optional<std::string> DefaultRegion() {
    // The order follows POSIX precedence, and the first variable that is set and not empty decides
    // alone: with LC_ALL=C and LANG=tr_TR.UTF-8, LANG is not consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return engine::Device::FromLocale(value).country;
    }
    return std::nullopt;
}

// Built on first use, so a setter may run even during static initialisation; returned by reference
// so that the setters can assign to it.
DeviceCountryCodeProvider::CountrySource& PluginSource() {
    static DeviceCountryCodeProvider::CountrySource source;
    return source;
}

DeviceCountryCodeProvider::CountrySource& RegionSource() {
    static DeviceCountryCodeProvider::CountrySource source;
    return source;
}

std::optional<std::string> Ask(const DeviceCountryCodeProvider::CountrySource& source, std::optional<std::string> (*fallback)()) {
    try {
        // An empty std::function tests false, which selects the fallback.
        auto answer = source ? source() : fallback();
        if (!answer) return std::nullopt;
        return DeviceCountryCodeProvider::NormalizeCountryCode(*answer);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> DeviceCountryCodeProvider::GetCountryCode() {
    if (auto code = GetAndroidCountryCode()) return code;
    return GetRegionInfoCountryCode();
}

std::optional<std::string> DeviceCountryCodeProvider::GetAndroidCountryCode() { return Ask(PluginSource(), DefaultPlugin); }

std::optional<std::string> DeviceCountryCodeProvider::GetRegionInfoCountryCode() { return Ask(RegionSource(), DefaultRegion); }

std::optional<std::string> DeviceCountryCodeProvider::NormalizeCountryCode(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string upper(text);
    for (char& c : upper) {
        // Only ASCII letters change, whatever the C locale: "tr" becomes "TR", and other bytes
        // stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

void DeviceCountryCodeProvider::SetAndroidPluginSource(CountrySource source) { PluginSource() = std::move(source); }
void DeviceCountryCodeProvider::SetRegionSource(CountrySource source) { RegionSource() = std::move(source); }
