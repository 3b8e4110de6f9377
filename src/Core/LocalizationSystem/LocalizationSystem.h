#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Core/LocalizationSystem/SystemLanguage.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

// The interface texts of the selected language, the player's language choice and the language
// proposed by the player's country. All static; main thread only. Log tag "Localization".
//
// The selected language read back from the preference store is always one of the seven known
// names ("english" for anything else), because it also names folders and addresses.
class LocalizationSystem {
public:
    LocalizationSystem() = delete;

    static constexpr char SEPARATOR = '=';
    static constexpr const char* SELECTED_LANGUAGE_PREFS_KEY = "localization_selected_language";
    static constexpr const char* DEFAULT_COUNTRY_CODE = "US";
    static constexpr const char* LOG_TAG = "Localization";

    static const std::vector<SystemLanguage>& SupportedLanguages();  // seven, in panel order

    // ---- loading (routines) ----
    // Loads the selected language's file. When it cannot be had, English
    // is tried; when that fails too the table stays empty but counts as loaded, so start-up goes
    // on showing keys.
    static engine::Routine Initialize();
    static engine::Routine Reload();  // after the player changed the language
    static bool IsInitialized() { return _isInitialized; }
    static inline engine::Event<> OnLocalizationInitialized;

    // The key=value text of one language file, as the loader reads it (public for the tools and
    // tests). Replaces the table, sets IsInitialized and raises the event when the text is not
    // empty; languageName only names the file in the log lines.
    static void OnReadComplete(std::string_view content, std::string_view languageName);

    // ---- texts ----
    // The text of the key; the key itself when the key is missing or nothing is loaded.
    static std::string Localize(std::string_view key);
    static std::string GetLanguageLocalizedText(SystemLanguage language);  // "id_" + lower-case name

    // ---- languages ----
    static SystemLanguage GetSystemLanguage();  // the device's when supported, else English
    static bool IsSupportedLanguage(SystemLanguage language);
    static SystemLanguage ResolveSupportedLanguage(SystemLanguage language);
    static bool HasUserSelectedLanguage();
    static void SetSelectedLanguage(SystemLanguage language);
    static std::string GetSelectedLanguageString();  // always one of the seven lower-case names
    static SystemLanguage GetSelectedLanguage();
    static SystemLanguage ToSystemLanguage(std::string_view text);  // unsupported or unknown: English
    static std::string ToLanguageName(SystemLanguage language);     // lower-case English name

    // ---- country ----
    // IP lookup, then the device, then "US"; the result is kept for the process.
    static engine::Routine ResolveCountryCode();
    static std::string GetCountryCode();
    static SystemLanguage GetLanguageFromCountry();
    static SystemLanguage GetLanguageFromCountry(std::string_view countryCode);

    // ---- test hooks ----
    static void ResetForTests();  // empty table, not initialised, no kept country
    static size_t LoadedKeyCount() { return _localizationData.size(); }

private:
    static engine::Routine Load(bool logStart);

    static inline std::unordered_map<std::string, std::string> _localizationData;
    static inline bool _isInitialized = false;
    static inline std::string _resolvedCountryCode;
};
