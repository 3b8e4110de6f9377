/*
 * Keeps the word objectives of a level and decides when the level is over. Found words sit in one
 * set for quick lookup and in two lists that remember their order, and the pending targets are
 * derived from the set, so each change to it ends in a rebuild. SetObjectives has to run before
 * RestoreCollectedWords, because it wipes the found words that a restore brings back. TryCollect
 * then judges the words as they come, and AreObjectivesFinished weighs the set against the state
 * of the board.
 */
#include "GameplayScope/Services/ObjectiveService.h"

#include <algorithm>

#include "GameplayScope/Board/Elements/WordGrid.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"

void ObjectiveService::SetObjectives(const std::optional<std::vector<WordEntry>>& targetWords,
                                     const std::optional<std::vector<WordEntry>>& bonusWords) {
    // A named empty list makes both branches of the choice below lvalues of one type, so the
    // references bind directly and no vector is copied.
    static const std::vector<WordEntry> none;
    SetObjectives(targetWords ? *targetWords : none, bonusWords ? *bonusWords : none);
}

void ObjectiveService::SetObjectives(const std::vector<WordEntry>& targetWords, const std::vector<WordEntry>& bonusWords) {
    _collectedWords.clear();
    _collectedTargetWordsInOrder.clear();
    _collectedExtraWordsInOrder.clear();
    _targetWords = targetWords;
    _extraWords = bonusWords;
    _allLettersBrokenEventSent = false;
    // Comes last because it reads the new targets and the emptied set; at this point each target
    // word is pending.
    RebuildPendingTargetWords();
}

void ObjectiveService::RestoreCollectedWords(const std::vector<std::u16string>& collectedTargetWords,
                                             const std::vector<std::u16string>& collectedExtraWords) {
    _collectedWords.clear();
    _collectedTargetWordsInOrder.clear();
    _collectedExtraWordsInOrder.clear();
    // OnTargetWordCollected is not raised for restored words, so listeners have to read the state
    // themselves. A repeated word enters the set once but the ordered list each time.
    for (const auto& word : collectedTargetWords) {
        _collectedWords.insert(word);
        _collectedTargetWordsInOrder.push_back(word);
    }
    for (const auto& word : collectedExtraWords) {
        _collectedWords.insert(word);
        _collectedExtraWordsInOrder.push_back(word);
    }
    RebuildPendingTargetWords();
}

void ObjectiveService::Reset() {
    _collectedWords.clear();
    _collectedTargetWordsInOrder.clear();
    _collectedExtraWordsInOrder.clear();
    _pendingTargetWords.clear();
    _targetWords.clear();
    _extraWords.clear();
    _allLettersBrokenEventSent = false;
    // After this AreAllGridLettersBroken answers false until SetWordGrid hands in a board again.
    _grid = nullptr;
    OnTargetWordCollected.Clear();
}

void ObjectiveService::RebuildPendingTargetWords() {
    _pendingTargetWords.clear();
    // Built anew from the level's list rather than by erasing, which keeps level order: CAT, DOG
    // and SUN with DOG collected leave CAT and SUN.
    for (const auto& entry : _targetWords) {
        if (_collectedWords.count(entry.Word) == 0) _pendingTargetWords.push_back(entry.Word);
    }
}

CollectResult ObjectiveService::TryCollect(const std::u16string& word) {
    // A word on both lists is booked as extra. The set is shared, so it also leaves the pending
    // targets and counts towards the finish, but OnTargetWordCollected stays silent for it.
    const bool isExtra = IsExtraWord(word);
    if (!isExtra && !IsTargetWord(word)) return CollectResult::Invalid;
    if (IsCollected(word)) return CollectResult::AlreadyFound;
    _collectedWords.insert(word);
    RebuildPendingTargetWords();
    if (isExtra) {
        _collectedExtraWordsInOrder.push_back(word);
        return CollectResult::ExtraWordCollected;
    }
    _collectedTargetWordsInOrder.push_back(word);
    // Raised after the set, the pending words and the ordered list are up to date, so a listener
    // that queries this service sees the word as collected.
    OnTargetWordCollected.Invoke(word);
    return CollectResult::Collected;
}

bool ObjectiveService::IsTargetWord(const std::u16string& word) const {
    return std::any_of(_targetWords.begin(), _targetWords.end(), [&](const WordEntry& e) { return e.Word == word; });
}

bool ObjectiveService::IsExtraWord(const std::u16string& word) const {
    return std::any_of(_extraWords.begin(), _extraWords.end(), [&](const WordEntry& e) { return e.Word == word; });
}

WordType ObjectiveService::GetTargetWordType(const std::u16string& word) const {
    for (const auto& entry : _targetWords) {
        if (entry.Word == word) return entry.Type;
    }
    return WordType::Normal;
}

WordType ObjectiveService::GetExtraWordType(const std::u16string& word) const {
    for (const auto& entry : _extraWords) {
        if (entry.Word == word) return entry.Type;
    }
    return WordType::Normal;
}

bool ObjectiveService::IsLongestTargetWord(const std::u16string& word) const {
    // Lengths are in UTF-16 units, and the word itself need not be a target. With no targets any
    // word counts as longest.
    return std::none_of(_targetWords.begin(), _targetWords.end(),
                        [&](const WordEntry& e) { return e.Word.size() > word.size(); });
}

std::vector<std::u16string> ObjectiveService::GetUncollectedExtraWords() const {
    std::vector<std::u16string> words;
    for (const auto& entry : _extraWords) {
        if (_collectedWords.count(entry.Word) == 0) words.push_back(entry.Word);
    }
    return words;
}

bool ObjectiveService::AreObjectivesFinished() {
    // True for an empty target list, so a level without target words counts as finished at once.
    const bool allTargetsCollected = std::all_of(_targetWords.begin(), _targetWords.end(),
                                                 [&](const WordEntry& e) { return _collectedWords.count(e.Word) != 0; });
    if (AreAllGridLettersBroken()) {
        // The test can be asked repeatedly; the flag holds the event back until SetObjectives or
        // Reset clears it.
        if (!_allLettersBrokenEventSent) {
            _allLettersBrokenEventSent = true;
            TavrixAnalytics::SendEvent(ALL_LETTERS_BROKEN_EVENT, {});
        }
        return true;
    }
    return allTargetsCollected;
}

bool ObjectiveService::AreAllGridLettersBroken() const {
    if (_grid == nullptr || !_grid->HasCells() || _grid->Width() <= 0) return false;
    bool sawTile = false;
    for (int x = 0; x < _grid->CellColumns(); ++x) {
        for (int y = 0; y < _grid->CellRows(); ++y) {
            const WordCell* cell = (*_grid)(x, y);
            // Cells without a tile say nothing either way and are passed over.
            if (cell == nullptr || cell->GetWordLetter() == nullptr) continue;
            // One tile with uses left settles the answer, so the scan stops there.
            if (cell->GetWordLetter()->UsageCount() > 0) return false;
            sawTile = true;
        }
    }
    // A board with cells but no tiles answers false; otherwise it would end the level before any
    // tile was broken.
    return sawTile;
}
