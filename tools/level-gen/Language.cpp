/*
 * Builds the fixed table of content languages and looks them up by name. The table is made in the
 * first call of All and shared by reference from then on, while Find hands out a copy.
 */
#include "Language.h"

#include <algorithm>

#include "engine/io/TextUtf.h"

namespace {

// Letters are converted to UTF-16 because HasLetter and IsVowel compare one char16_t at a time;
// the letters in the table each fit in one.
Language Make(std::string name, std::string locale, std::string_view alphabet, std::string_view vowels, bool nounsCapitalised) {
    Language language;
    language.Name = std::move(name);
    language.Locale = std::move(locale);
    language.Alphabet = engine::text::Utf8ToUtf16(alphabet);
    language.Vowels = engine::text::Utf8ToUtf16(vowels);
    language.NounsCapitalised = nounsCapitalised;
    return language;
}

}  // namespace

const std::vector<Language>& Language::All() {
    static const std::vector<Language> languages = [] {
        std::vector<Language> all = {
            Make("english", "en", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "AEIOUY", false),
            Make("spanish", "es", "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÜ", "AEIOUYÁÉÍÓÚÜ", false),
            Make("german", "de", "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ", "AEIOUYÄÖÜ", true),
            Make("french", "fr", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ", "AEIOUYÀÂÆÉÈÊËÎÏÔŒÙÛÜŸ", false),
            Make("portuguese", "pt", "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚÜ", "AEIOUÁÂÃÀÉÊÍÓÔÕÚÜ", false),
            Make("turkish", "tr", "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", "AEIİOÖUÜ", false),
            Make("russian", "ru", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "АЕЁИОУЫЭЮЯ", false),
        };
        // Only English gets endings here; for the others the list stays empty.
        for (Language& language : all) {
            if (language.Name == "english") {
                for (std::string_view ending : {"S", "ES", "ED", "ING", "ER", "ERS"}) {
                    language.BlockedEndings.push_back(engine::text::Utf8ToUtf16(ending));
                }
            }
        }
        return all;
    }();
    return languages;
}

// Matches the full name exactly, case included: "english" is found, while "English" or the locale
// "en" gives nullopt.
std::optional<Language> Language::Find(std::string_view name) {
    for (const Language& language : All()) {
        if (language.Name == name) {
            return language;
        }
    }
    return std::nullopt;
}
