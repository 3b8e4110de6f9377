/*
 * Keeps one static table of interface texts, fills it from the selected language's file and
 * answers lookups from it. Load clears the table, awaits the bundle's text and hands it to
 * OnReadComplete, which parses the lines, sets the initialised flag and raises the event. The
 * language comes from the saved preference, else from the device, and is narrowed to a supported
 * one on the way. The country part stands apart: ResolveCountryCode stores its answer in
 * _resolvedCountryCode, and GetCountryCode asks the device while that is empty.
 */
#include "Core/LocalizationSystem/LocalizationSystem.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "Core/LocalizationSystem/DeviceCountryCodeProvider.h"
#include "Core/LocalizationSystem/IpApiCountryCodeProvider.h"
#include "Core/TimeSystem/TimeManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Device.h"

namespace {

constexpr const char* TAG = LocalizationSystem::LOG_TAG;

struct CountryLanguage {
    // Upper-case, since the lookup upper-cases its argument and compares exactly; a lower-case
    // entry would never match.
    std::string_view country;
    SystemLanguage language;
};

// Every country not listed (and Italian, which the game does not offer) gives English.
constexpr std::array<CountryLanguage, 35> COUNTRY_TO_LANGUAGE{
    {{"TR", SystemLanguage::Turkish},    {"ES", SystemLanguage::Spanish},    {"MX", SystemLanguage::Spanish},
     {"AR", SystemLanguage::Spanish},    {"CL", SystemLanguage::Spanish},    {"CO", SystemLanguage::Spanish},
     {"PE", SystemLanguage::Spanish},    {"VE", SystemLanguage::Spanish},    {"EC", SystemLanguage::Spanish},
     {"GT", SystemLanguage::Spanish},    {"CU", SystemLanguage::Spanish},    {"BO", SystemLanguage::Spanish},
     {"DO", SystemLanguage::Spanish},    {"HN", SystemLanguage::Spanish},    {"PY", SystemLanguage::Spanish},
     {"SV", SystemLanguage::Spanish},    {"NI", SystemLanguage::Spanish},    {"CR", SystemLanguage::Spanish},
     {"PA", SystemLanguage::Spanish},    {"UY", SystemLanguage::Spanish},    {"PR", SystemLanguage::Spanish},
     {"IT", SystemLanguage::Italian},    {"SM", SystemLanguage::Italian},    {"VA", SystemLanguage::Italian},
     {"DE", SystemLanguage::German},     {"AT", SystemLanguage::German},     {"LI", SystemLanguage::German},
     {"FR", SystemLanguage::French},     {"MC", SystemLanguage::French},     {"LU", SystemLanguage::French},
     {"BE", SystemLanguage::French},     {"PT", SystemLanguage::Portuguese}, {"BR", SystemLanguage::Portuguese},
     {"AO", SystemLanguage::Portuguese}, {"MZ", SystemLanguage::Portuguese}}};

// Changes A to Z alone and ignores the locale, so "I" becomes "i" on a Turkish device too and
// stored names stay comparable. Bytes of UTF-8 letters pass through unchanged.
std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

// The result is a view into the argument's storage, so the caller must keep that text alive. Text
// of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

const std::vector<SystemLanguage>& LocalizationSystem::SupportedLanguages() {
    static const std::vector<SystemLanguage> languages{
        SystemLanguage::English,    SystemLanguage::Spanish, SystemLanguage::German, SystemLanguage::French,
        SystemLanguage::Portuguese, SystemLanguage::Turkish, SystemLanguage::Russian};
    return languages;
}

// ---- loading ----

engine::Routine LocalizationSystem::Initialize() { co_await Load(true); }

engine::Routine LocalizationSystem::Reload() { co_await Load(false); }

engine::Routine LocalizationSystem::Load(bool logStart) {
    if (logStart) {
        TavrixLog::Log("Initializing Localization System", TAG);
    }
    // Must be false before the wait: Load recognises success by OnReadComplete having set it, and
    // a true left from an earlier load would hide a failure. Until then Localize answers with
    // keys.
    _isInitialized = false;
    _localizationData.clear();
    if (logStart) TavrixLog::Log("Localization asset bundle read operation starting...", TAG);

    const std::string language = GetSelectedLanguageString();
    std::optional<std::string> content;
    // The callback writes into this routine's own frame, which lives across the co_await; the text
    // is read after the wait ends.
    co_await AssetBundleManager::LoadLocalizationData(language,
                                                      [&content](std::optional<std::string> text) { content = std::move(text); });
    OnReadComplete(content.value_or(std::string()), language);
    if (_isInitialized) co_return;

    // Start-up waits for the texts; without them it would wait for ever. English first, then keys.
    const std::string english = ToLanguageName(SystemLanguage::English);
    // With English selected its file has just failed, so a second request is skipped.
    if (language != english) {
        TavrixLog::ErrorLog(fmt::format("Localization for {0} could not be loaded; falling back to {1}.", language, english),
                            TAG);
        // Drops the first answer so that it cannot be parsed as English if the second request
        // delivers nothing.
        content.reset();
        co_await AssetBundleManager::LoadLocalizationData(
            english, [&content](std::optional<std::string> text) { content = std::move(text); });
        OnReadComplete(content.value_or(std::string()), english);
        if (_isInitialized) co_return;
    }
    TavrixLog::ErrorLog(fmt::format("No localization could be loaded for {0}; texts show their keys.", language), TAG);
    _localizationData.clear();
    // Set here without the event, which OnReadComplete raises after parsing a table; code that
    // waits on IsInitialized goes on.
    _isInitialized = true;
}

void LocalizationSystem::OnReadComplete(std::string_view content, std::string_view languageName) {
    TavrixLog::Log("Localization content loaded successfully", TAG);
    if (Trim(content).empty()) {
        TavrixLog::WarningLog(fmt::format("Localization file for {0} is empty or not found at path", languageName), TAG);
        return;
    }
    std::unordered_map<std::string, std::string> table;
    size_t start = 0;
    // The bound includes size() and still ends: for "a=1\n" (size 4) the first pass sets start to
    // 4, the second sees an empty line and sets 5.
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view line = content.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // The first separator splits the line, so "id_x = a=b" gives key "id_x" and text "a=b".
        // One at position 0 would leave no key and is refused.
        const size_t separator = line.find(SEPARATOR);
        if (separator == std::string_view::npos || separator == 0) {
            TavrixLog::WarningLog("Invalid localization line: " + std::string(line), TAG);
            continue;
        }
        // Trimming also removes the "\r" of Windows line ends. A key that occurs twice keeps its
        // last text.
        table[std::string(Trim(line.substr(0, separator)))] = std::string(Trim(line.substr(separator + 1)));
    }
    // Table, flag, event in this order: a listener that calls Localize from the event already gets
    // the new texts.
    _localizationData = std::move(table);
    _isInitialized = true;
    OnLocalizationInitialized.Invoke();
    TavrixLog::Log(fmt::format("Localization content for {0} loaded successfully!", languageName), TAG);
}

// ---- texts ----

std::string LocalizationSystem::Localize(std::string_view key) {
    if (!_isInitialized) {
        TavrixLog::WarningLog("Localization system is not initialized. Returning the key as is. " + std::string(key), TAG);
        return std::string(key);
    }
    if (key.empty()) {
        TavrixLog::WarningLog("Localization key is null or empty. Returning the key as is. ", TAG);
        return std::string(key);
    }
    if (auto it = _localizationData.find(std::string(key)); it != _localizationData.end()) return it->second;
    return std::string(key);
}

std::string LocalizationSystem::GetLanguageLocalizedText(SystemLanguage language) {
    return Localize("id_" + ToLanguageName(language));
}

// ---- languages ----

SystemLanguage LocalizationSystem::GetSystemLanguage() {
    const std::string& deviceName = engine::Device::Language();
    const SystemLanguage device = ParseSystemLanguage(deviceName).value_or(SystemLanguage::Unknown);
    // Logs the device's language before the fallback: Dutch is logged as "dutch" although English
    // is returned.
    TavrixLog::Log("System language: " + AsciiLower(SystemLanguageName(device)), TAG);
    return ResolveSupportedLanguage(device);
}

bool LocalizationSystem::IsSupportedLanguage(SystemLanguage language) {
    const auto& supported = SupportedLanguages();
    return std::find(supported.begin(), supported.end(), language) != supported.end();
}

SystemLanguage LocalizationSystem::ResolveSupportedLanguage(SystemLanguage language) {
    return IsSupportedLanguage(language) ? language : SystemLanguage::English;
}

bool LocalizationSystem::HasUserSelectedLanguage() { return engine::io::Prefs::HasKey(SELECTED_LANGUAGE_PREFS_KEY); }

void LocalizationSystem::SetSelectedLanguage(SystemLanguage language) {
    if (!IsSupportedLanguage(language)) {
        TavrixLog::WarningLog(fmt::format("Unsupported language: {0}. Falling back to English.", SystemLanguageName(language)),
                              TAG);
        language = SystemLanguage::English;
    }
    // Stores the name, not the enum number, and saves at once. The loaded table is untouched, so
    // the texts change with the next Reload.
    engine::io::Prefs::SetString(SELECTED_LANGUAGE_PREFS_KEY, ToLanguageName(language));
    engine::io::Prefs::Save();
}

std::string LocalizationSystem::GetSelectedLanguageString() {
    // The stored text names level folders and addresses, so only a known name goes out.
    if (HasUserSelectedLanguage()) {
        return ToLanguageName(ToSystemLanguage(engine::io::Prefs::GetString(SELECTED_LANGUAGE_PREFS_KEY)));
    }
    return ToLanguageName(GetSystemLanguage());
}

SystemLanguage LocalizationSystem::GetSelectedLanguage() { return ToSystemLanguage(GetSelectedLanguageString()); }

SystemLanguage LocalizationSystem::ToSystemLanguage(std::string_view text) {
    const auto parsed = ParseSystemLanguage(text);
    // Both tests matter: "italian" parses, as the name table holds it, but is not supported and so
    // gives English.
    if (parsed && IsSupportedLanguage(*parsed)) return *parsed;
    return SystemLanguage::English;
}

std::string LocalizationSystem::ToLanguageName(SystemLanguage language) { return AsciiLower(SystemLanguageName(language)); }

// ---- country ----

engine::Routine LocalizationSystem::ResolveCountryCode() {
    std::optional<std::string> fromIp;
    co_await IpApiCountryCodeProvider::GetCountryCode([&fromIp](std::optional<std::string> code) { fromIp = std::move(code); });
    if (fromIp) {
        _resolvedCountryCode = *fromIp;
        TavrixLog::Log("Country resolved from IP API: " + *fromIp, TAG);
        co_return;
    }
    // Reached when the IP lookup gave none. The second device source is asked if the first has
    // nothing, so the first wins when they differ.
    std::optional<std::string> fromDevice = DeviceCountryCodeProvider::GetAndroidCountryCode();
    if (!fromDevice) fromDevice = DeviceCountryCodeProvider::GetRegionInfoCountryCode();
    if (fromDevice) {
        _resolvedCountryCode = *fromDevice;
        TavrixLog::Log("Country resolved from device: " + *fromDevice, TAG);
        co_return;
    }
    _resolvedCountryCode = DEFAULT_COUNTRY_CODE;
    TavrixLog::WarningLog("Failed to resolve country code from IP API and device. Falling back to default.", TAG);
}

std::string LocalizationSystem::GetCountryCode() {
    // Empty means not resolved yet. The device's answer below is returned but not stored, so a
    // later ResolveCountryCode still sets the kept code.
    if (!_resolvedCountryCode.empty()) return _resolvedCountryCode;
    if (auto device = DeviceCountryCodeProvider::GetCountryCode()) return *device;
    TavrixLog::WarningLog("Failed to resolve country code from device. Falling back to default.", TAG);
    return DEFAULT_COUNTRY_CODE;
}

SystemLanguage LocalizationSystem::GetLanguageFromCountry() {
    const std::string country = GetCountryCode();
    const SystemLanguage language = GetLanguageFromCountry(country);
    TavrixLog::Log(fmt::format("Player Country: {0}, Country Language: {1}", country, SystemLanguageName(language)), TAG);
    return language;
}

SystemLanguage LocalizationSystem::GetLanguageFromCountry(std::string_view countryCode) {
    if (countryCode.empty()) return SystemLanguage::English;
    const std::string upper = AsciiUpper(countryCode);
    SystemLanguage language = SystemLanguage::English;
    for (const auto& entry : COUNTRY_TO_LANGUAGE) {
        if (entry.country == upper) {
            language = entry.language;
            break;
        }
    }
    // Turns table languages the game lacks into English: "it" becomes "IT", finds Italian and
    // returns English; "br" returns Portuguese; "JP" has no entry and keeps the English set above.
    return ResolveSupportedLanguage(language);
}

void LocalizationSystem::ResetForTests() {
    // The saved language preference and the event's listeners stay as they are, so a test that
    // touches them restores them itself.
    _localizationData.clear();
    _isInitialized = false;
    _resolvedCountryCode.clear();
}
