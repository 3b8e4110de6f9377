#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Languages a device can report. The game supports seven of them (LocalizationSystem); a language
// is stored and named in files by the lower-case English name of its value ("turkish").
enum class SystemLanguage : uint8_t {
    Unknown = 0,
    English = 1,
    Spanish = 2,
    German = 3,
    French = 4,
    Portuguese = 5,
    Turkish = 6,
    Russian = 7,
    Italian = 8,
    Dutch = 9,
    Polish = 10,
    Ukrainian = 11,
    Swedish = 12,
    Danish = 13,
    Finnish = 14,
    Norwegian = 15,
    Czech = 16,
    Hungarian = 17,
    Romanian = 18,
    Greek = 19,
    Japanese = 20,
    Korean = 21,
    Chinese = 22,
    Arabic = 23,
    Indonesian = 24,
};

// "English", "Turkish", ... as the value is named.
std::string_view SystemLanguageName(SystemLanguage language);
// The value whose name equals the text without regard to ASCII case, or none.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);
