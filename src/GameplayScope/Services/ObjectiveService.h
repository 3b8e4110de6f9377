#pragma once
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Services/CollectResult.h"
#include "ResourcesScope/Data/WordEntry.h"
#include "engine/core/Event.h"

class WordGrid;

// The word objectives of the level being played: judges every finished selection, remembers
// what was found and in which order, keeps the pending target words the word-path rules work
// on, and decides when the level is finished (every target word collected, or every tile
// broken). Words compare as exact UTF-16 strings. Main thread only.
class ObjectiveService final : public VorelService {
public:
    static constexpr const char* ALL_LETTERS_BROKEN_EVENT = "all_letters_broken";

    // ---- lifecycle ----
    // At level start. Absent lists count as empty.
    void SetObjectives(const std::optional<std::vector<WordEntry>>& targetWords,
                       const std::optional<std::vector<WordEntry>>& bonusWords);
    void SetObjectives(const std::vector<WordEntry>& targetWords, const std::vector<WordEntry>& bonusWords);
    // A restored save: the given words become the collected ones, in order; nothing is checked
    // against the level here.
    void RestoreCollectedWords(const std::vector<std::u16string>& collectedTargetWords,
                               const std::vector<std::u16string>& collectedExtraWords);
    void Reset() override;  // also drops every listener

    // The board whose tiles the finished test looks at. The grid manager hands in its grid
    // when it builds the board; null while there is none.
    void SetWordGrid(const WordGrid* grid) { _grid = grid; }

    // ---- judging ----
    // Extra words win over target words; a new target word raises OnTargetWordCollected before
    // this returns.
    CollectResult TryCollect(const std::u16string& word);

    // ---- queries ----
    bool IsCollected(const std::u16string& word) const { return _collectedWords.count(word) != 0; }
    bool IsTargetWord(const std::u16string& word) const;
    bool IsExtraWord(const std::u16string& word) const;
    WordType GetTargetWordType(const std::u16string& word) const;  // Normal when not listed
    WordType GetExtraWordType(const std::u16string& word) const;
    bool IsLongestTargetWord(const std::u16string& word) const;  // ties count as longest
    std::vector<std::u16string> GetCollectedTargetWords() const { return _collectedTargetWordsInOrder; }
    std::vector<std::u16string> GetCollectedExtraWords() const { return _collectedExtraWordsInOrder; }
    std::vector<std::u16string> GetUncollectedExtraWords() const;
    // Live: the remaining words of the word-path rules. Target words not collected, level order.
    const std::vector<std::u16string>& PendingTargetWords() const { return _pendingTargetWords; }
    const std::vector<WordEntry>& TargetWords() const { return _targetWords; }
    const std::vector<WordEntry>& ExtraWords() const { return _extraWords; }

    // Every target word collected, or every tile broken. Sends "all_letters_broken" the first
    // time the tiles are found all broken in a level.
    bool AreObjectivesFinished();
    // At least one tile on the board and none live.
    bool AreAllGridLettersBroken() const;

    // ---- events ----
    engine::Event<const std::u16string&> OnTargetWordCollected;

private:
    void RebuildPendingTargetWords();

    const WordGrid* _grid = nullptr;
    std::unordered_set<std::u16string> _collectedWords;
    std::vector<std::u16string> _collectedTargetWordsInOrder;
    std::vector<std::u16string> _collectedExtraWordsInOrder;
    std::vector<std::u16string> _pendingTargetWords;
    std::vector<WordEntry> _targetWords;
    std::vector<WordEntry> _extraWords;
    bool _allLettersBrokenEventSent = false;
};
