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
// target words are everyday words: on the common list (the headwords of bilingual dictionaries,
// which are base forms) when one is given, and within the most frequent words when a ranked
// list and a target rank are given.
class WordList {
public:
    static constexpr int MIN_LENGTH = 3;
    static constexpr int MAX_EXTRA_LENGTH = 8;
    static constexpr int MAX_TARGET_LENGTH = 7;
    // Ranks in a list of words by how often they are spoken: up to NORMAL_RANK a word is an
    // everyday word, up to RARE_RANK a rare one, beyond it hard.
    static constexpr int NORMAL_RANK = 10000;
    static constexpr int RARE_RANK = 40000;

    explicit WordList(Language language);

    // Both read one word per line (UTF-8). Entries with a capital initial are proper nouns and
    // skipped, unless the language capitalises its nouns; there only acronyms are skipped.
    // Returns the number of words taken, or -1 when the file cannot be read.
    int LoadDictionary(const std::filesystem::path& file);
    // Names to keep out in languages whose nouns are capitalised like names (German); read
    // before the other lists, in any case.
    int LoadExcluded(const std::filesystem::path& file);
    // Words never to use, as target or extra word; read before the dictionary. Lines starting
    // with '#' are comments; a word after '=' is blocked as it stands, without the language's
    // blocked endings.
    int LoadBlocked(const std::filesystem::path& file);
    int LoadCommon(const std::filesystem::path& file);
    // Words one per line, the most frequently used first (entries of any case; repeats keep
    // their first rank).
    int LoadRanks(const std::filesystem::path& file);
    void SetTargetRank(int rank) { _targetRank = rank; }  // 0: no limit

    // The game form of a raw entry, or empty when the entry must be skipped.
    std::u16string Normalize(std::string_view entry) const;

    bool Contains(const std::u16string& word) const { return _all.contains(word); }
    bool IsBlocked(const std::u16string& word) const;
    // A word fit to be a target word (see the class comment).
    bool IsCommon(const std::u16string& word) const;
    size_t DictionarySize() const { return _all.size(); }
    size_t CommonSize() const;
    // 0 when the word is not in the ranked list.
    int RankOf(const std::u16string& word) const;

    // Target candidates of one length, the most frequent first (words the ranked list lacks
    // follow in a fixed scrambled order): the common words when there are enough of them, else
    // the whole dictionary of that length. A seed always sees the same order.
    const std::vector<std::u16string>& TargetCandidates(int length) const;

    // How rare a word is by the ranked list (without one, by the common list); a word of seven
    // letters or more is hard to find whatever its rank.
    WordType TypeOf(const std::u16string& word) const;

    // Prefix tree over the dictionary, for finding every word spellable on a board.
    int32_t Child(int32_t node, char16_t letter) const;
    bool IsWordEnd(int32_t node) const { return _nodes[static_cast<size_t>(node)].IsWord; }
    static constexpr int32_t ROOT = 0;

    const Language& GetLanguage() const { return _language; }

    void Finish();  // after loading: builds the candidate lists

private:
    struct Node {
        std::vector<std::pair<char16_t, int32_t>> Children;
        bool IsWord = false;
    };

    void AddToTree(const std::u16string& word);

    std::vector<std::u16string> ReadLines(const std::filesystem::path& file, bool& ok) const;
    void SortByPreference(std::vector<std::u16string>& words) const;

    Language _language;
    std::unordered_set<std::u16string> _excluded;
    std::unordered_set<std::u16string> _blocked;
    std::unordered_set<std::u16string> _blockedExactly;
    std::unordered_set<std::u16string> _all;
    std::unordered_set<std::u16string> _common;  // empty: no common list was given
    std::unordered_map<std::u16string, int> _ranks;
    int _rankedCount = 0;
    int _targetRank = 0;
    std::unordered_map<int, std::vector<std::u16string>> _commonByLength;
    std::unordered_map<int, std::vector<std::u16string>> _allByLength;
    std::vector<Node> _nodes;
};
