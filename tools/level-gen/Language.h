#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One content language: its folder name (the selected-language text of the game), the ICU locale
// its words are upper-cased with, and the letters a tile may show.
struct Language {
    std::string Name;               // "english", also the content folder name
    std::string Locale;             // "en"
    std::u16string Alphabet;        // upper-case letters, diacritics included
    std::u16string Vowels;          // a word without one is an abbreviation, not a word
    bool NounsCapitalised = false;  // German: a capital initial is not a proper noun
    // Endings that keep a blocked word blocked (English inflects by endings alone; the block
    // lists of other languages name their inflected forms).
    std::vector<std::u16string> BlockedEndings;

    bool HasLetter(char16_t c) const { return Alphabet.find(c) != std::u16string::npos; }
    bool IsVowel(char16_t c) const { return Vowels.find(c) != std::u16string::npos; }

    static const std::vector<Language>& All();
    static std::optional<Language> Find(std::string_view name);
};
