#include "WordList.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

#include "engine/io/TextUtf.h"

namespace {

// A length needs this many common words before targets stop drawing from the whole dictionary.
constexpr size_t MIN_COMMON_PER_LENGTH = 40;
constexpr int MAX_TARGET_LENGTH = 7;
// Letters that together make up this share of all letters in the dictionary count as rare.
constexpr double RARE_LETTER_SHARE = 0.06;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Word lists carry Roman numerals (III, XIV, LIX) as entries; they are not words. MIX is.
bool IsRomanNumeral(const std::u16string& word) {
    static const std::regex numeral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$");
    if (word == u"MIX") {
        return false;
    }
    std::string ascii;
    for (char16_t c : word) {
        if (c > 0x7F) {
            return false;
        }
        ascii.push_back(static_cast<char>(c));
    }
    return std::regex_match(ascii, numeral);
}

}  // namespace

WordList::WordList(Language language) : _language(std::move(language)) { _nodes.emplace_back(); }

std::u16string WordList::Normalize(std::string_view entry) const {
    entry = Trim(entry);
    if (entry.empty()) {
        return {};
    }
    const std::u16string original = engine::text::Utf8ToUtf16(entry);
    const std::u16string lower = engine::text::ToLower(original, _language.Locale);
    if (lower.size() != original.size()) {
        return {};
    }
    size_t capitals = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        if (original[i] != lower[i]) {
            ++capitals;
        }
    }
    const bool capitalInitial = original[0] != lower[0];
    if (_language.NounsCapitalised ? capitals > 1 || (capitals == 1 && !capitalInitial) : capitals > 0) {
        return {};
    }
    // Upper-case the lower form: a German noun then cases exactly like any other word.
    std::u16string upper = engine::text::ToUpper(lower, _language.Locale);
    if (upper.size() != original.size()) {
        return {};  // ß and the like change length; the board has one letter per tile
    }
    if (upper.size() < static_cast<size_t>(MIN_LENGTH) || upper.size() > static_cast<size_t>(MAX_EXTRA_LENGTH)) {
        return {};
    }
    bool hasVowel = false;
    for (char16_t c : upper) {
        if (!_language.HasLetter(c)) {
            return {};
        }
        hasVowel = hasVowel || _language.IsVowel(c);
    }
    if (!hasVowel) {
        return {};
    }
    if (_language.IsBlocked(upper) || IsRomanNumeral(upper) || _excluded.contains(upper)) {
        return {};
    }
    return upper;
}

int WordList::LoadDictionary(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return -1;
    }
    int taken = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::u16string word = Normalize(line);
        if (!word.empty() && _all.insert(word).second) {
            AddToTree(word);
            ++taken;
        }
    }
    return taken;
}

int WordList::LoadExcluded(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return -1;
    }
    int taken = 0;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view entry = Trim(line);
        if (!entry.empty() && _excluded.insert(engine::text::ToUpper(engine::text::Utf8ToUtf16(entry), _language.Locale)).second) {
            ++taken;
        }
    }
    return taken;
}

int WordList::LoadCommon(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return -1;
    }
    int taken = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::u16string word = Normalize(line);
        if (!word.empty() && word.size() <= static_cast<size_t>(MAX_TARGET_LENGTH) && _all.contains(word) &&
            _common.insert(word).second) {
            ++taken;
        }
    }
    return taken;
}

void WordList::AddToTree(const std::u16string& word) {
    int32_t node = ROOT;
    for (char16_t c : word) {
        int32_t next = Child(node, c);
        if (next < 0) {
            next = static_cast<int32_t>(_nodes.size());
            _nodes[static_cast<size_t>(node)].Children.emplace_back(c, next);
            _nodes.emplace_back();
        }
        node = next;
    }
    _nodes[static_cast<size_t>(node)].IsWord = true;
}

int32_t WordList::Child(int32_t node, char16_t letter) const {
    for (const auto& [c, child] : _nodes[static_cast<size_t>(node)].Children) {
        if (c == letter) {
            return child;
        }
    }
    return -1;
}

void WordList::Finish() {
    _commonByLength.clear();
    _allByLength.clear();
    std::map<char16_t, uint64_t> letterCounts;
    uint64_t totalLetters = 0;
    for (const std::u16string& word : _all) {
        for (char16_t c : word) {
            ++letterCounts[c];
            ++totalLetters;
        }
        if (word.size() <= static_cast<size_t>(MAX_TARGET_LENGTH)) {
            _allByLength[static_cast<int>(word.size())].push_back(word);
        }
    }
    for (const std::u16string& word : _common) {
        _commonByLength[static_cast<int>(word.size())].push_back(word);
    }
    for (auto& [length, words] : _allByLength) {
        std::sort(words.begin(), words.end());
    }
    for (auto& [length, words] : _commonByLength) {
        std::sort(words.begin(), words.end());
    }

    // Rarest letters first until their share passes the threshold. Alphabet letters the
    // dictionary never uses are rare too.
    std::vector<std::pair<uint64_t, char16_t>> byCount;
    for (char16_t c : _language.Alphabet) {
        byCount.emplace_back(letterCounts[c], c);
    }
    std::sort(byCount.begin(), byCount.end());
    _rareLetters.clear();
    uint64_t share = 0;
    for (const auto& [count, c] : byCount) {
        if (totalLetters == 0 || static_cast<double>(share + count) > RARE_LETTER_SHARE * static_cast<double>(totalLetters)) {
            break;
        }
        share += count;
        _rareLetters.insert(c);
    }
}

const std::vector<std::u16string>& WordList::TargetCandidates(int length) const {
    static const std::vector<std::u16string> none;
    if (auto common = _commonByLength.find(length);
        common != _commonByLength.end() && common->second.size() >= MIN_COMMON_PER_LENGTH) {
        return common->second;
    }
    auto all = _allByLength.find(length);
    return all == _allByLength.end() ? none : all->second;
}

int WordList::RareLetterCount(const std::u16string& word) const {
    int count = 0;
    for (char16_t c : word) {
        if (_rareLetters.contains(c)) {
            ++count;
        }
    }
    return count;
}

WordType WordList::TypeOf(const std::u16string& word) const {
    const int length = static_cast<int>(word.size());
    const bool common = IsCommon(word);
    const int rare = RareLetterCount(word);
    if (length >= 7 || (!common && length >= 6) || rare >= 2) {
        return WordType::Hard;
    }
    if (length == 6 || !common || rare == 1) {
        return WordType::Rare;
    }
    return WordType::Normal;
}
