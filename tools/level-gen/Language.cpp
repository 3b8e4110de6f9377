#include "Language.h"

#include <algorithm>

#include "engine/io/TextUtf.h"

namespace {

Language Make(std::string name, std::string locale, std::string_view alphabet, std::string_view vowels,
              bool nounsCapitalised,
              std::initializer_list<std::string_view> blocked) {
    Language language;
    language.Name = std::move(name);
    language.Locale = std::move(locale);
    language.Alphabet = engine::text::Utf8ToUtf16(alphabet);
    language.Vowels = engine::text::Utf8ToUtf16(vowels);
    language.NounsCapitalised = nounsCapitalised;
    for (std::string_view word : blocked) {
        language.Blocked.push_back(engine::text::Utf8ToUtf16(word));
    }
    return language;
}

}  // namespace

bool Language::IsBlocked(const std::u16string& word) const {
    for (const std::u16string& blocked : Blocked) {
        if (word == blocked) {
            return true;
        }
        if (word.starts_with(blocked)) {
            const std::u16string ending = word.substr(blocked.size());
            if (std::find(BlockedEndings.begin(), BlockedEndings.end(), ending) != BlockedEndings.end()) {
                return true;
            }
        }
    }
    return false;
}

const std::vector<Language>& Language::All() {
    // The blocked words are the obvious profanities and slurs a family game must never show;
    // the word lists carry some of them.
    static const std::vector<Language> languages = [] {
        std::vector<Language> all = {
            Make("english", "en", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "AEIOUY", false,
                 {"FUCK", "SHIT", "CUNT", "COCK", "DICK", "PISS", "TWAT", "SLUT", "WHORE", "BITCH",
                  "FAG", "FAGS", "NIGGER", "NIGGA", "RAPE", "RAPED", "RAPES", "RAPIST", "PORN", "PENIS",
                  "ANUS", "ANAL", "CRAP", "TITS", "TIT", "BOOB", "BOOBS", "DILDO", "SPERM", "SEMEN",
                  "HOMO", "DYKE", "KIKE", "COON", "PUSSY", "ASS", "ARSE", "NAZI", "JIZZ",
                  "WANK", "PRICK", "POOP", "TURD", "BONER", "HORNY", "SEXY", "ORGY", "NUDE"}),
            Make("spanish", "es", "ABCDEFGHIJKLMNÑOPQRSTUVWXYZÁÉÍÓÚÜ", "AEIOUYÁÉÍÓÚÜ", false,
                 {"PUTA", "PUTO", "MIERDA", "COÑO", "CULO", "POLLA", "JODER", "MARICÓN", "CABRÓN",
                  "PENE", "VERGA", "PUTAS", "PUTOS", "ZORRA", "NAZI"}),
            Make("german", "de", "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ", "AEIOUYÄÖÜ", true,
                 {"FICKEN", "FOTZE", "HURE", "ARSCH", "WICHSER", "NUTTE", "PENIS", "NAZI", "NAZIS",
                  "FICK", "PISSE", "PISSER", "KACKE", "SCHLAMPE", "ANAL"}),
            Make("french", "fr", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸ", "AEIOUYÀÂÆÉÈÊËÎÏÔŒÙÛÜŸ", false,
                 {"MERDE", "PUTE", "CON", "CONNE", "BITE", "CUL", "SALOPE", "ENCULÉ", "NIQUER",
                  "PÉNIS", "CHIER", "PUTAIN", "NAZI", "BORDEL"}),
            Make("portuguese", "pt", "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚÜ", "AEIOUÁÂÃÀÉÊÍÓÔÕÚÜ", false,
                 {"MERDA", "PUTA", "CARALHO", "FODER", "BUCETA", "PORRA", "PICA", "PÊNIS", "VIADO",
                  "CACETE", "NAZI", "PUTO"}),
            Make("turkish", "tr", "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", "AEIİOÖUÜ", false,
                 {"AMK", "SİK", "SİKMEK", "PİÇ", "ORUSPU", "OROSPU", "GÖT", "YARRAK", "AMCIK", "İBNE",
                  "KAHPE", "SİKİŞ", "NAZİ"}),
            Make("russian", "ru", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "АЕЁИОУЫЭЮЯ", false,
                 {"ХУЙ", "БЛЯДЬ", "БЛЯ", "ПИЗДА", "ЕБАТЬ", "СУКА", "ГОВНО", "ЖОПА", "ХЕР", "МУДАК",
                  "ПИДОР", "ШЛЮХА", "НАЦИСТ"}),
        };
        // English inflects by endings alone, so its blocked words stay blocked when inflected.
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

std::optional<Language> Language::Find(std::string_view name) {
    for (const Language& language : All()) {
        if (language.Name == name) {
            return language;
        }
    }
    return std::nullopt;
}
