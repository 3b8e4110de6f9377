/*
 * Turns raw word files into one language's upper-case word sets, then into per-length candidate
 * lists for target words. Dictionary and common entries pass through Normalize, which also drops
 * excluded and blocked words, so those two lists must be loaded first. The common list takes only
 * words already in the dictionary, so it comes after that. Finish then sorts the words into the
 * lists TargetCandidates returns, using the ranks and target rank set by that time. The dictionary
 * also fills a prefix tree that is walked with Child from ROOT.
 */
#include "WordList.h"

#include <algorithm>
#include <fstream>
#include <regex>

#include "GenRandom.h"
#include "engine/io/TextUtf.h"

namespace {

// A length needs this many common words before targets stop drawing from the whole dictionary.
constexpr size_t MIN_COMMON_PER_LENGTH = 40;

// Returns a view into the caller's text, so the text must outlive it. Stripping '\r' lets files
// with Windows line ends give the same words.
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
    // Thousands, hundreds, tens and ones in turn, each part optional: LIX matches as L then IX.
    // The pattern also accepts an empty string, which Normalize has ruled out by its length check.
    // Static, so the regex is compiled once.
    static const std::regex numeral("^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$");
    if (word == u"MIX") {
        return false;
    }
    std::string ascii;
    for (char16_t c : word) {
        // The regex works on plain chars, and a letter outside ASCII cannot be part of a numeral
        // anyway.
        if (c > 0x7F) {
            return false;
        }
        ascii.push_back(static_cast<char>(c));
    }
    return std::regex_match(ascii, numeral);
}

}  // namespace

// Node 0 must exist before any word is added, since ROOT is index 0 and AddToTree starts from it.
WordList::WordList(Language language) : _language(std::move(language)) { _nodes.emplace_back(); }

std::u16string WordList::Normalize(std::string_view entry) const {
    entry = Trim(entry);
    if (entry.empty()) {
        return {};
    }
    const std::u16string original = engine::text::Utf8ToUtf16(entry);
    const std::u16string lower = engine::text::ToLower(original, _language.Locale);
    // The loop below compares both strings index by index, so a lower-casing that changes the
    // length cannot be judged.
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
    // With capitalised nouns "Haus" passes (one capital, at the start) while "USA" and "hAus" are
    // dropped. In other languages a single capital is enough to skip the entry.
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
    // These sets hold upper-case words, so the check must use the upper-cased form.
    if (IsBlocked(upper) || IsRomanNumeral(upper) || _excluded.contains(upper)) {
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
        // Only a word new to the set reaches the tree and the count, so a word repeated in a
        // second dictionary file is not counted again.
        if (!word.empty() && _all.insert(word).second) {
            AddToTree(word);
            ++taken;
        }
    }
    return taken;
}

// Reads the lists whose entries may have any case. Unlike Normalize it applies no length, alphabet
// or capital checks. An unreadable file sets ok to false and gives no lines, which the callers
// turn into -1.
std::vector<std::u16string> WordList::ReadLines(const std::filesystem::path& file, bool& ok) const {
    std::vector<std::u16string> lines;
    std::ifstream in(file);
    ok = static_cast<bool>(in);
    std::string line;
    while (in && std::getline(in, line)) {
        const std::string_view entry = Trim(line);
        if (!entry.empty() && entry.front() != '#') {
            lines.push_back(engine::text::ToUpper(engine::text::Utf8ToUtf16(entry), _language.Locale));
        }
    }
    return lines;
}

int WordList::LoadExcluded(const std::filesystem::path& file) {
    bool ok = false;
    int taken = 0;
    for (std::u16string& word : ReadLines(file, ok)) {
        taken += _excluded.insert(std::move(word)).second ? 1 : 0;
    }
    return ok ? taken : -1;
}

int WordList::LoadBlocked(const std::filesystem::path& file) {
    bool ok = false;
    int taken = 0;
    for (std::u16string& word : ReadLines(file, ok)) {
        if (word.starts_with(u"=")) {
            // The '=' is cut off before storing, and IsBlocked looks in this set only for the
            // whole word.
            taken += _blockedExactly.insert(word.substr(1)).second ? 1 : 0;
        } else {
            taken += _blocked.insert(std::move(word)).second ? 1 : 0;
        }
    }
    return ok ? taken : -1;
}

bool WordList::IsBlocked(const std::u16string& word) const {
    if (_blocked.contains(word) || _blockedExactly.contains(word)) {
        return true;
    }
    for (const std::u16string& ending : _language.BlockedEndings) {
        // The stem must keep at least one letter, and only one ending is removed. With an ending
        // "S", a blocked "ABC" also blocks "ABCS", but "=ABC" blocks just "ABC".
        if (word.size() > ending.size() && word.ends_with(ending) &&
            _blocked.contains(word.substr(0, word.size() - ending.size()))) {
            return true;
        }
    }
    return false;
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
        // Words missing from the dictionary are refused, so every common word is also in the tree
        // and in _all.
        if (!word.empty() && word.size() <= static_cast<size_t>(MAX_TARGET_LENGTH) && _all.contains(word) &&
            _common.insert(word).second) {
            ++taken;
        }
    }
    return taken;
}

int WordList::LoadRanks(const std::filesystem::path& file) {
    bool ok = false;
    int taken = 0;
    for (std::u16string& word : ReadLines(file, ok)) {
        // The count goes up for repeats too and carries on into the next file. Lines A, B, A, C
        // give ranks 1, 2 and 4, a count of 4 and a return value of 3.
        ++_rankedCount;
        taken += _ranks.emplace(std::move(word), _rankedCount).second ? 1 : 0;
    }
    return ok ? taken : -1;
}

int WordList::RankOf(const std::u16string& word) const {
    auto it = _ranks.find(word);
    return it == _ranks.end() ? 0 : it->second;
}

bool WordList::IsCommon(const std::u16string& word) const {
    if (word.size() > static_cast<size_t>(MAX_TARGET_LENGTH) || !_all.contains(word)) {
        return false;
    }
    // An empty common list rules nothing out here; the target rank alone then decides.
    if (!_common.empty() && !_common.contains(word)) {
        return false;
    }
    if (_targetRank > 0) {
        const int rank = RankOf(word);
        return rank > 0 && rank <= _targetRank;
    }
    // With neither a common list nor a target rank nothing is common, and TargetCandidates falls
    // back to the whole dictionary.
    return !_common.empty();
}

// Counts the lists built by Finish, so it is 0 before that call.
size_t WordList::CommonSize() const {
    size_t size = 0;
    for (const auto& [length, words] : _commonByLength) {
        size += words.size();
    }
    return size;
}

void WordList::AddToTree(const std::u16string& word) {
    int32_t node = ROOT;
    for (char16_t c : word) {
        int32_t next = Child(node, c);
        if (next < 0) {
            // Links are indices, not pointers, because growing _nodes may move the nodes. After
            // CAT has made nodes 1 to 3, CAR reuses 1 and 2 and adds node 4.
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
    // Callers must test for -1 before using the result as a node, as IsWordEnd indexes with it
    // directly.
    return -1;
}

void WordList::SortByPreference(std::vector<std::u16string>& words) const {
    // Ranked words by rank; the others after them, scrambled so that no letter comes first.
    auto key = [this](const std::u16string& word) {
        const int rank = RankOf(word);
        return std::make_pair(rank > 0 ? static_cast<uint64_t>(rank) : UINT64_MAX,
                              rank > 0 ? 0 : GenRandom::Hash(engine::text::Utf16ToUtf8(word)));
    };
    std::vector<std::pair<std::pair<uint64_t, uint64_t>, std::u16string>> keyed;
    keyed.reserve(words.size());
    for (std::u16string& word : words) {
        // The key is computed before the pair is built, so the word is still whole when it is
        // ranked and hashed.
        keyed.emplace_back(key(word), std::move(word));
    }
    // Rank 5 sorts as (5, 0), an unranked word as (UINT64_MAX, hash). Equal hashes fall back to
    // the word itself, so the order does not depend on how the hash set was iterated.
    std::sort(keyed.begin(), keyed.end());
    words.clear();
    for (auto& [k, word] : keyed) {
        words.push_back(std::move(word));
    }
}

void WordList::Finish() {
    // Clearing first lets Finish run again after more loading or a new target rank without
    // doubling entries.
    _commonByLength.clear();
    _allByLength.clear();
    for (const std::u16string& word : _all) {
        if (word.size() <= static_cast<size_t>(MAX_TARGET_LENGTH)) {
            _allByLength[static_cast<int>(word.size())].push_back(word);
            if (IsCommon(word)) {
                _commonByLength[static_cast<int>(word.size())].push_back(word);
            }
        }
    }
    for (auto& [length, words] : _allByLength) {
        SortByPreference(words);
    }
    for (auto& [length, words] : _commonByLength) {
        SortByPreference(words);
    }
}

const std::vector<std::u16string>& WordList::TargetCandidates(int length) const {
    static const std::vector<std::u16string> none;
    // With 39 common words of a length the whole dictionary of that length is used, with 40 only
    // the common ones. The returned reference points into lists that the next Finish rebuilds.
    if (auto common = _commonByLength.find(length);
        common != _commonByLength.end() && common->second.size() >= MIN_COMMON_PER_LENGTH) {
        return common->second;
    }
    auto all = _allByLength.find(length);
    return all == _allByLength.end() ? none : all->second;
}

WordType WordList::TypeOf(const std::u16string& word) const {
    if (word.size() >= static_cast<size_t>(MAX_TARGET_LENGTH)) {
        return WordType::Hard;
    }
    if (_rankedCount == 0) {
        return IsCommon(word) ? WordType::Normal : WordType::Rare;
    }
    const int rank = RankOf(word);
    if (rank > 0) {
        // Both limits are inclusive: rank 10000 is Normal, 10001 and 40000 are Rare, 40001 is
        // Hard.
        return rank <= NORMAL_RANK ? WordType::Normal : rank <= RARE_RANK ? WordType::Rare : WordType::Hard;
    }
    // Off a list long enough to reach the hard ranks a word is hard; a shorter list only says
    // the word is not among the most frequent.
    return _rankedCount >= RARE_RANK ? WordType::Hard : WordType::Rare;
}
