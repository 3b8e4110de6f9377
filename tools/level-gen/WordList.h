#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Language.h"
#include "ResourcesScope/Data/WordType.h"

// The words of one language as the game writes them: upper case by the language's own rules,
// only letters of its alphabet. "All" words are the dictionary (what may count as an extra word);
// "common" words are the ones good enough to be asked for as target words.
class WordList {
public:
    static constexpr int MIN_LENGTH = 3;
    static constexpr int MAX_EXTRA_LENGTH = 8;

    explicit WordList(Language language);

    // Both read one word per line (UTF-8). Entries with a capital initial are proper nouns and
    // skipped, unless the language capitalises its nouns; there only acronyms are skipped.
    // Returns the number of words taken, or -1 when the file cannot be read.
    int LoadDictionary(const std::filesystem::path& file);
    // Names to keep out in languages whose nouns are capitalised like names (German); read
    // before the other lists, in any case.
    int LoadExcluded(const std::filesystem::path& file);
    int LoadCommon(const std::filesystem::path& file);

    // The game form of a raw entry, or empty when the entry must be skipped.
    std::u16string Normalize(std::string_view entry) const;

    bool Contains(const std::u16string& word) const { return _all.contains(word); }
    bool IsCommon(const std::u16string& word) const { return _common.contains(word); }
    size_t DictionarySize() const { return _all.size(); }
    size_t CommonSize() const { return _commonByLength.empty() ? 0 : _common.size(); }

    // Target candidates of one length: the common words when there are enough of them, else the
    // whole dictionary of that length. Sorted, so a seed always sees the same order.
    const std::vector<std::u16string>& TargetCandidates(int length) const;

    // How demanding a word is: long words, words off the common list and words with the
    // language's rarest letters are Rare or Hard.
    WordType TypeOf(const std::u16string& word) const;
    int RareLetterCount(const std::u16string& word) const;

    // Prefix tree over the dictionary, for finding every word spellable on a board.
    int32_t Child(int32_t node, char16_t letter) const;
    bool IsWordEnd(int32_t node) const { return _nodes[static_cast<size_t>(node)].IsWord; }
    static constexpr int32_t ROOT = 0;

    const Language& GetLanguage() const { return _language; }

    void Finish();  // after loading: builds the candidate lists and letter statistics

private:
    struct Node {
        std::vector<std::pair<char16_t, int32_t>> Children;
        bool IsWord = false;
    };

    void AddToTree(const std::u16string& word);

    Language _language;
    std::unordered_set<std::u16string> _excluded;
    std::unordered_set<std::u16string> _all;
    std::unordered_set<std::u16string> _common;
    std::unordered_map<int, std::vector<std::u16string>> _commonByLength;
    std::unordered_map<int, std::vector<std::u16string>> _allByLength;
    std::unordered_set<char16_t> _rareLetters;
    std::vector<Node> _nodes;
};
