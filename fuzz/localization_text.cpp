// Feeds arbitrary text to the language file reader (key=value lines) and the same text to the
// readers of the stored language choice and of country codes. A loaded table must hold only
// texts taken from the file, trimmed and on one line; the stored choice must always read back
// as one of the supported language names, since it also names folders and addresses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Core/LocalizationSystem/DeviceCountryCodeProvider.h"
#include "Core/LocalizationSystem/IpApiCountryCodeProvider.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "FuzzQuiet.h"
#include "engine/io/Prefs.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

void CheckTable(std::string_view content) {
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view line = content.substr(start, end - start);
        start = end + 1;
        const size_t separator = line.find(LocalizationSystem::SEPARATOR);
        if (separator == std::string_view::npos || separator == 0) continue;
        std::string_view key = line.substr(0, separator);
        while (!key.empty() && IsSpace(key.front())) key.remove_prefix(1);
        while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
        if (key.empty()) continue;
        const std::string value = LocalizationSystem::Localize(key);
        if (value == key) continue;  // a later line may give the key its own name as text
        if (value.find('\n') != std::string::npos || content.find(value) == std::string_view::npos) std::abort();
        if (!value.empty() && (IsSpace(value.front()) || IsSpace(value.back()))) std::abort();
    }
}

void CheckCountry(std::string_view text) {
    for (const auto& code : {DeviceCountryCodeProvider::NormalizeCountryCode(text),
                             IpApiCountryCodeProvider::NormalizeCountryCode(text)}) {
        if (!code) continue;
        if (code->empty() || IsSpace(code->front()) || IsSpace(code->back())) std::abort();
        if (std::any_of(code->begin(), code->end(), [](char c) { return c >= 'a' && c <= 'z'; })) std::abort();
    }
    if (IpApiCountryCodeProvider::NormalizeCountryCode(text) == IpApiCountryCodeProvider::UNKNOWN_COUNTRY_CODE) {
        std::abort();
    }
    (void)LocalizationSystem::GetLanguageFromCountry(text);
}

void CheckStoredLanguage(std::string_view text) {
    engine::io::Prefs::SetString(LocalizationSystem::SELECTED_LANGUAGE_PREFS_KEY, text);
    const std::string name = LocalizationSystem::GetSelectedLanguageString();
    bool known = false;
    for (SystemLanguage language : LocalizationSystem::SupportedLanguages()) {
        known = known || name == LocalizationSystem::ToLanguageName(language);
    }
    if (!known) std::abort();
    if (!LocalizationSystem::IsSupportedLanguage(LocalizationSystem::GetSelectedLanguage())) std::abort();
    if (!LocalizationSystem::IsSupportedLanguage(LocalizationSystem::ToSystemLanguage(text))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("localization-text");
    LocalizationSystem::ResetForTests();
    engine::io::Prefs::DeleteAll();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    LocalizationSystem::OnReadComplete(text, "fuzz");
    if (LocalizationSystem::IsInitialized()) {
        CheckTable(text);
        (void)LocalizationSystem::GetLanguageLocalizedText(SystemLanguage::Turkish);
    }
    (void)LocalizationSystem::Localize(text);

    // Short texts also stand for a stored language choice and for country answers.
    if (size <= 64) {
        CheckCountry(text);
        CheckStoredLanguage(text);
    }
    return 0;
}
