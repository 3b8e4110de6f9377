#pragma once
#include <string>
#include <string_view>

// Display form of a game word: first letter upper case, the rest lower case, by Turkish rules
// when Turkish is the selected language (i <-> İ, ı <-> I). UTF-8 in and out.
class WordDisplayExtensions {
public:
    WordDisplayExtensions() = delete;

    static std::string ToDisplayWord(std::string_view word);
    // "tr-TR" when Turkish is selected, otherwise "" (the invariant culture).
    static std::string GetWordDisplayCulture();
    // The same casing in an explicit culture ("tr-TR", "tr" or "" for invariant).
    static std::string ToDisplayWord(std::string_view word, std::string_view culture);
};
