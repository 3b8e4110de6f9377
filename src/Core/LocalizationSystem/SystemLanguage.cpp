/*
 * Converts between language values and their English names through one table searched in both
 * directions. Value to name compares exactly, while name to value ignores ASCII case, so the
 * lower-case names used for storage parse back to the same value.
 */
#include "Core/LocalizationSystem/SystemLanguage.h"

#include <array>
#include <utility>

namespace {

// A new enum value needs a row here, or its name comes out as "Unknown" and its text does not
// parse.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 25> NAMES{{
    {SystemLanguage::Unknown, "Unknown"},       {SystemLanguage::English, "English"}, {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::German, "German"},         {SystemLanguage::French, "French"},   {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Turkish, "Turkish"},       {SystemLanguage::Russian, "Russian"}, {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Dutch, "Dutch"},           {SystemLanguage::Polish, "Polish"},   {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Swedish, "Swedish"},       {SystemLanguage::Danish, "Danish"},   {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::Norwegian, "Norwegian"},   {SystemLanguage::Czech, "Czech"},     {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Romanian, "Romanian"},     {SystemLanguage::Greek, "Greek"},     {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},         {SystemLanguage::Chinese, "Chinese"}, {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Indonesian, "Indonesian"},
}};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal sizes also keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : NAMES) {
        if (value == language) return name;
    }
    return "Unknown";
}

// "TURKISH" gives Turkish, but " turkish" gives none because blanks are not trimmed. "unknown"
// gives the value Unknown, not none.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (const auto& [value, known] : NAMES) {
        if (EqualsIgnoreCase(known, name)) return value;
    }
    return std::nullopt;
}
