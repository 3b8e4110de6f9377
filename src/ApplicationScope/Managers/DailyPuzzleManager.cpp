/*
 * Resolves the local day to a level, tracks which target words earned or missed their gem, keeps
 * that state across saves and books a won day. LoadTodayLevel goes from date key to list index to
 * level, BeginSession or RestoreSession sets up the words, TryCollectTargetWordGem settles them
 * one at a time, and CompleteDailyLevel or EndSession closes the session. The ordered word list
 * and the result map hold the same words, and the gem word is picked from those still Pending.
 * Saves carry the date key stored at session start, while booking asks the clock again.
 */
#include "ApplicationScope/Managers/DailyPuzzleManager.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;

// Carries over only year, month and day, so two results differ by whole days whatever the time of
// day was.
int64_t MidnightSeconds(const engine::DateTime& date) {
    return engine::UnixSecondsFromDateTime(engine::DateTime{date.year, date.month, date.day});
}

// C++ division rounds toward zero, which would put the day before the epoch on day 0. This rounds
// down: -1 / 86400 gives q = 0 with a remainder and returns -1, while -86400 / 86400 is exact and
// stays -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void DailyPuzzleManager::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyPuzzleManager, VorelManager>().Inject(_timeManager);
}

void DailyPuzzleManager::Initialize() {
    VorelManager::Initialize();
    _currentDateKey = GetTodayDateKey();
    ClearStaleProgressIfNeeded();
}

void DailyPuzzleManager::Reset() {
    VorelManager::Reset();
    ClearSessionState();
    ClearLoadedLevel();
}

// ---- today's level ------------------------------------------------------------------------------

engine::Routine DailyPuzzleManager::LoadTodayLevel() {
    // The old level goes before anything can fail, so each early exit leaves no level and an id of
    // 0 rather than another day's puzzle.
    _currentDailyLevelData.reset();
    _currentLevelId = 0;
    _currentDateKey = GetTodayDateKey();
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) {
        TavrixLog::ErrorLog(fmt::format("Failed to resolve daily level for date key: {0}", _currentDateKey), TAG);
        co_return;
    }
    // The index is a remainder of the list's length, so the list must be read before it is
    // calculated. The date key was fixed before this wait, so a midnight passing meanwhile does
    // not split the key from the level.
    co_await resources->WaitForDailyLevelListReadCompletion();

    const int listIndex = GetDailyLevelListIndexForDate(_currentDateKey);
    const int levelId = resources->GetDailyLevelIdByListIndex(listIndex);
    if (levelId == -1) {
        TavrixLog::ErrorLog(fmt::format("Failed to resolve daily level for date key: {0}", _currentDateKey), TAG);
        co_return;
    }
    co_await resources->LoadDailyLevelDataByListIndex(listIndex, [this](std::unique_ptr<LevelData> level) {
        if (level) {
            _currentDailyLevelData = std::move(*level);
        } else {
            _currentDailyLevelData.reset();
        }
    });
    if (!_currentDailyLevelData) {
        TavrixLog::ErrorLog(fmt::format("Failed to load daily level for list index: {0}", listIndex), TAG);
        co_return;
    }
    // The id in the file is informative only; the list decides which level this is.
    _currentDailyLevelData->Id = levelId;
    _currentLevelId = levelId;
    TavrixLog::Log(fmt::format("Loaded daily level for date key: {0}, level id: {1}", _currentDateKey, levelId), TAG);
}

void DailyPuzzleManager::SetCurrentDailyLevel(LevelData levelData, int levelId) {
    levelData.Id = levelId;
    _currentDailyLevelData = std::move(levelData);
    _currentLevelId = levelId;
    _currentDateKey = GetTodayDateKey();
}

void DailyPuzzleManager::ClearLoadedLevel() {
    _currentDailyLevelData.reset();
    _currentLevelId = 0;
}

// ---- the gem session ----------------------------------------------------------------------------

void DailyPuzzleManager::BeginSession(const std::vector<std::u16string>& orderedTargetWords) {
    ClearSessionState();
    _isSessionActive = true;
    _currentDateKey = GetTodayDateKey();
    // Saves made in this session take their level id from here. Without a loaded level the id
    // stays as it was.
    if (_currentDailyLevelData) _currentLevelId = _currentDailyLevelData->Id;
    // An empty list still leaves an active session: progress can be saved and the day can be won,
    // there is just no gem to earn.
    if (orderedTargetWords.empty()) return;
    for (const std::u16string& word : orderedTargetWords) {
        // A word listed twice is one gem word; the board shows it once too.
        if (!_gemResultsByWord.emplace(word, DailyPuzzleGemResult::Pending).second) continue;
        _orderedTargetWords.push_back(word);
    }
    RefreshCurrentGemWord(true);
}

void DailyPuzzleManager::RestoreSession(const std::optional<DailyLevelProgressSaveData>& saveData,
                                        const std::vector<std::u16string>& orderedTargetWords) {
    // Starts with all words Pending, so the record only has to override what it knows, and without
    // a record this is a fresh session. The record's day is not compared here; LoadProgress does
    // that.
    BeginSession(orderedTargetWords);
    if (!saveData) return;

    if (saveData->GemWordProgress) {
        for (const DailyPuzzleGemWordProgress& entry : *saveData->GemWordProgress) {
            if (entry.Word.empty()) continue;
            // Records hold words as UTF-8 and the session as UTF-16. A saved word that is not in
            // this level's list is skipped, so the map and the ordered list keep the same words.
            const auto it = _gemResultsByWord.find(engine::text::Utf8ToUtf16(entry.Word));
            if (it == _gemResultsByWord.end()) continue;
            const auto value = static_cast<int32_t>(entry.Result);
            // A damaged number keeps the word in play rather than inventing a result.
            if (value < 0 || value > static_cast<int32_t>(DailyPuzzleGemResult::Missed)) continue;
            it->second = entry.Result;
        }
    }

    // The order of collecting cannot be told from the results, so the saved flags are preferred.
    // Without them the flags are rebuilt in display order: Earned, Pending, Missed becomes true,
    // false.
    if (saveData->GemEarnedFlagsInCollectOrder && !saveData->GemEarnedFlagsInCollectOrder->empty()) {
        _gemEarnedFlagsInCollectOrder = *saveData->GemEarnedFlagsInCollectOrder;
    } else {
        _gemEarnedFlagsInCollectOrder.clear();
        for (const std::u16string& word : _orderedTargetWords) {
            const DailyPuzzleGemResult result = _gemResultsByWord[word];
            if (result != DailyPuzzleGemResult::Pending)
                _gemEarnedFlagsInCollectOrder.push_back(result == DailyPuzzleGemResult::Earned);
        }
    }

    const std::u16string savedGemWord = engine::text::Utf8ToUtf16(saveData->CurrentGemWord);
    // GetGemResult answers Pending for unknown words too, so the membership test is needed to keep
    // a word from outside the level from becoming the gem word.
    if (!savedGemWord.empty() && GetGemResult(savedGemWord) == DailyPuzzleGemResult::Pending && IsSessionWord(savedGemWord)) {
        _currentGemWord = savedGemWord;
    } else {
        RefreshCurrentGemWord(false);
    }
    // A cell that is not valid becomes Empty, so HasGemCell stays false until a cell is set again.
    _currentGemCell = IsValidCell(saveData->CurrentGemCell) ? saveData->CurrentGemCell : Vorel2Int::Empty;
}

void DailyPuzzleManager::EndSession() {
    ClearSessionState();
    ClearLoadedLevel();
}

// Settles a word once: it leaves Pending for Earned or Missed and adds one flag, and a repeat in
// the same session returns false. Say A, B and C are pending and the gem is with A. Collecting B
// off the gem cell marks B Missed and keeps A as gem word without a cell. Once a new cell is set,
// collecting A across it marks A Earned and moves the gem to C. The flags are then false, true.
bool DailyPuzzleManager::TryCollectTargetWordGem(const std::u16string& word, bool pathIncludesGemCell, bool& gemEarned) {
    gemEarned = false;
    if (!_isSessionActive || word.empty()) return false;
    const auto it = _gemResultsByWord.find(word);
    if (it == _gemResultsByWord.end() || it->second != DailyPuzzleGemResult::Pending) return false;

    if (pathIncludesGemCell) {
        // Any pending word earns the gem by crossing its cell, not only the current gem word.
        _lastCollectedGemCell = _currentGemCell;
        it->second = DailyPuzzleGemResult::Earned;
        gemEarned = true;
        _gemEarnedFlagsInCollectOrder.push_back(true);
        // Comes after the result is stored, or the same word could be picked again. It also
        // empties the current cell, which is why the cell was copied to _lastCollectedGemCell
        // first.
        RefreshCurrentGemWord(true);
        return true;
    }
    it->second = DailyPuzzleGemResult::Missed;
    _gemEarnedFlagsInCollectOrder.push_back(false);
    if (word == _currentGemWord) {
        RefreshCurrentGemWord(true);
    } else {
        // The gem stays with its word; its cell may have lost the path, so the board re-places it.
        _currentGemCell = Vorel2Int::Empty;
    }
    // True means the word was settled, even when its gem was missed; gemEarned tells the two
    // apart.
    return true;
}

bool DailyPuzzleManager::HasActiveGemOpportunity() const { return _isSessionActive && !_currentGemWord.empty(); }

void DailyPuzzleManager::CollectPendingGemWords(std::vector<std::u16string>& pendingWords) const {
    pendingWords.clear();
    for (const std::u16string& word : _orderedTargetWords) {
        if (GetGemResult(word) == DailyPuzzleGemResult::Pending) pendingWords.push_back(word);
    }
}

// Remembers just the last cell that appeared. A gem going from (1,2) to (3,0) and back to (1,2)
// therefore gives true three times, while asking twice about one cell gives true once.
bool DailyPuzzleManager::TryConsumeGemAppearAnimation() {
    if (!HasGemCell() || _currentGemCell == _appearedGemCell) return false;
    _appearedGemCell = _currentGemCell;
    return true;
}

DailyPuzzleGemResult DailyPuzzleManager::GetGemResult(const std::u16string& word) const {
    const auto it = _gemResultsByWord.find(word);
    return it != _gemResultsByWord.end() ? it->second : DailyPuzzleGemResult::Pending;
}

bool DailyPuzzleManager::IsPerfectWin() const {
    // std::all_of is true for an empty range, so a level without words would otherwise count as
    // perfect.
    if (_orderedTargetWords.empty()) return false;
    return std::all_of(_orderedTargetWords.begin(), _orderedTargetWords.end(),
                       [this](const std::u16string& word) { return GetGemResult(word) == DailyPuzzleGemResult::Earned; });
}

int DailyPuzzleManager::GetEarnedGemCount() const {
    return static_cast<int>(
        std::count_if(_orderedTargetWords.begin(), _orderedTargetWords.end(),
                      [this](const std::u16string& word) { return GetGemResult(word) == DailyPuzzleGemResult::Earned; }));
}

std::vector<std::u16string> DailyPuzzleManager::GetGemEarnedWords() const {
    std::vector<std::u16string> words;
    for (const std::u16string& word : _orderedTargetWords) {
        if (GetGemResult(word) == DailyPuzzleGemResult::Earned) words.push_back(word);
    }
    return words;
}

std::vector<std::u16string> DailyPuzzleManager::GetGemMissedWords() const {
    std::vector<std::u16string> words;
    for (const std::u16string& word : _orderedTargetWords) {
        if (GetGemResult(word) == DailyPuzzleGemResult::Missed) words.push_back(word);
    }
    return words;
}

// Takes the first Pending word in display order: with A Earned, B Missed and C Pending it picks C.
// If none is left the gem word stays empty, which ends the gem opportunity. Pass true when the gem
// moves to another word, since the old cell does not belong to that one.
void DailyPuzzleManager::RefreshCurrentGemWord(bool clearGemCell) {
    _currentGemWord.clear();
    if (clearGemCell) _currentGemCell = Vorel2Int::Empty;
    for (const std::u16string& word : _orderedTargetWords) {
        if (GetGemResult(word) == DailyPuzzleGemResult::Pending) {
            _currentGemWord = word;
            return;
        }
    }
}

// Leaves the loaded level, its id and the date key alone: BeginSession calls this with a level
// already loaded and then reads the level's Id.
void DailyPuzzleManager::ClearSessionState() {
    _isSessionActive = false;
    _orderedTargetWords.clear();
    _gemResultsByWord.clear();
    _gemEarnedFlagsInCollectOrder.clear();
    _currentGemWord.clear();
    _appearedGemCell = Vorel2Int::Empty;
    _currentGemCell = Vorel2Int::Empty;
    _lastCollectedGemCell = Vorel2Int::Empty;
}

// ---- saved progress -----------------------------------------------------------------------------

std::optional<DailyLevelProgressSaveData> DailyPuzzleManager::LoadProgress() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return std::nullopt;
    std::optional<DailyLevelProgressSaveData> record = dataScope->LoadDailyLevelProgress();
    // With nothing stored it returns here, so the delete below is reached only by a record that
    // fails the check for today.
    if (!record) return std::nullopt;
    if (IsSaveDataValidForToday(record)) return record;
    dataScope->ClearDailyLevelProgress();
    return std::nullopt;
}

void DailyPuzzleManager::SaveProgress(const LevelProgressSaveData& levelProgress) {
    if (!_isSessionActive) return;
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    DailyLevelProgressSaveData record;
    // The day the session began, not the day of the save. A session begun on 20260831 and saved
    // after midnight keeps 20260831, so LoadProgress does not offer it on the next day.
    record.DateKey = _currentDateKey;
    record.LevelId = _currentLevelId;
    record.LevelProgress = levelProgress;
    // Creates the list even for a session without words, so the record holds an empty list rather
    // than none, and the calls through the arrow below have a value to work on.
    record.GemWordProgress.emplace();
    record.GemWordProgress->reserve(_orderedTargetWords.size());
    // Walks the ordered list because the map has no dependable order.
    for (const std::u16string& word : _orderedTargetWords) {
        record.GemWordProgress->push_back({engine::text::Utf16ToUtf8(word), GetGemResult(word)});
    }
    record.GemEarnedFlagsInCollectOrder = _gemEarnedFlagsInCollectOrder;
    record.CurrentGemWord = engine::text::Utf16ToUtf8(_currentGemWord);
    record.CurrentGemCell = _currentGemCell;
    dataScope->SaveDailyLevelProgress(record);
}

void DailyPuzzleManager::ClearProgress() {
    if (DataScope* dataScope = GetDataScope()) dataScope->ClearDailyLevelProgress();
}

bool DailyPuzzleManager::IsSaveDataValidForToday(const std::optional<DailyLevelProgressSaveData>& saveData) const {
    return saveData.has_value() && saveData->DateKey == GetTodayDateKey() && saveData->LevelProgress.has_value();
}

// Only looks: unlike LoadProgress it leaves an unsuitable record in place.
bool DailyPuzzleManager::HasActiveProgressForToday() {
    DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && IsSaveDataValidForToday(dataScope->LoadDailyLevelProgress());
}

void DailyPuzzleManager::ClearStaleProgressIfNeeded() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    const std::optional<DailyLevelProgressSaveData> record = dataScope->LoadDailyLevelProgress();
    // Compares the day alone. A record of today that lacks level progress passes here and is
    // removed by LoadProgress instead.
    if (record && record->DateKey != GetTodayDateKey()) dataScope->ClearDailyLevelProgress();
}

// ---- a won day ----------------------------------------------------------------------------------

void DailyPuzzleManager::CompleteDailyLevel() {
    if (!_isSessionActive) return;
    DataScope* dataScope = GetDataScope();
    if (dataScope != nullptr) {
        const int today = GetTodayDateKey();
        // The named object lives to the end of this block, so it spans the statistics, the day's
        // result and the removal of the progress. A temporary would end at its own semicolon.
        DataScope::Booking booking(dataScope);
        // Date keys grow with the date, so the last completed day is also the latest booked
        // one: comparing with it alone, a clock set back to an earlier won day would book that
        // day again, and the day after it again once the clock returned.
        if (!IsTodayBooked()) {
            DailyPuzzleStatistics statistics = dataScope->GetDailyPuzzleStatistics();
            // A streak of 4 last won on 20260831 becomes 5 on 20260901. Had the last win been on
            // 20260830, it would start again at 1. LastCompleteDateKey must still hold the earlier
            // win here, so it is overwritten further down.
            statistics.CurrentStreak =
                statistics.LastCompleteDateKey == GetYesterdayDateKey(today) ? statistics.CurrentStreak + 1 : 1;
            statistics.MaxStreak = std::max(statistics.MaxStreak, statistics.CurrentStreak);
            statistics.CompleteCount += 1;
            // Counted from the session's words, so it has to happen before ClearSessionState below
            // empties them. The same goes for the flags in the saved result.
            statistics.DiamondCount += GetEarnedGemCount();
            statistics.LastCompleteDateKey = today;
            dataScope->SaveDailyPuzzleStatistics(statistics);
            dataScope->SaveDailyPuzzleResult({today, _gemEarnedFlagsInCollectOrder});
        }
        // Also runs when the day was booked before, so a repeated win leaves no progress to
        // resume.
        dataScope->ClearDailyLevelProgress();
    }
    // The session ends even without a data scope; nothing is booked then.
    ClearSessionState();
    ClearLoadedLevel();
}

DailyPuzzleStatistics DailyPuzzleManager::GetStatistics() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetDailyPuzzleStatistics() : DailyPuzzleStatistics{};
}

bool DailyPuzzleManager::IsUnlocked() const {
    const DataScope* dataScope = GetDataScope();
    const int currentLevel = dataScope != nullptr ? dataScope->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    // Both conditions must hold, and reaching StartLevel exactly is enough.
    return RemoteValues::DailyPuzzleData.IsActive && currentLevel >= RemoteValues::DailyPuzzleData.StartLevel;
}

bool DailyPuzzleManager::IsTodayCompleted() const { return GetStatistics().LastCompleteDateKey == GetTodayDateKey(); }

bool DailyPuzzleManager::IsTodayBooked() const {
    const int last = GetStatistics().LastCompleteDateKey;
    // Works because date keys sort like dates. With a last win on 20260805, both 20260803 and
    // 20260805 count as booked and 20260806 does not. A stored key of 0 counts as no win at all.
    return last != 0 && GetTodayDateKey() <= last;
}

// Reads the stored result rather than the session's flags, which are gone once the level is
// completed. On false the output is empty, so flags of an earlier call cannot linger.
bool DailyPuzzleManager::TryGetCompletedGemEarnedFlagsForToday(std::vector<bool>& flags) const {
    flags.clear();
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return false;
    const std::optional<DailyPuzzleResultSaveData> result = dataScope->LoadDailyPuzzleResult();
    if (!result || result->DateKey != GetTodayDateKey() || !result->GemEarnedFlagsInOrder ||
        result->GemEarnedFlagsInOrder->empty()) {
        return false;
    }
    flags = *result->GemEarnedFlagsInOrder;
    return true;
}

// The stored streak changes only with a win, so a missed day has to be noticed here. A streak of 3
// last won on 20260810 shows 3 on the 10th and the 11th and 0 on the 12th.
int DailyPuzzleManager::GetActiveStreak() const {
    const DailyPuzzleStatistics statistics = GetStatistics();
    const int today = GetTodayDateKey();
    const bool isAlive = statistics.LastCompleteDateKey == today || statistics.LastCompleteDateKey == GetYesterdayDateKey(today);
    return isAlive ? statistics.CurrentStreak : 0;
}

// ---- the calendar -------------------------------------------------------------------------------

engine::DateTime DailyPuzzleManager::GetToday() const {
    // The other methods of this class take the current date from here, so they agree on one clock.
    // Without an injected time manager the static one answers.
    return _timeManager != nullptr ? _timeManager->GetLocalDateTime() : TimeManager::GetLocalDateTimeStatic();
}

// These four read the clock anew on each call. Parts that must belong to the same day are better
// taken from one date key.
int DailyPuzzleManager::GetTodayDateKey() const { return GetDateKey(GetToday()); }
int DailyPuzzleManager::GetTodayDayOfMonth() const { return GetToday().day; }
int DailyPuzzleManager::GetTodayMonth() const { return GetToday().month; }
int DailyPuzzleManager::GetTodayYear() const { return GetToday().year; }

// August 1, 2026 becomes 20260801. Month and day take two digits each, so a later date has a
// larger key.
int DailyPuzzleManager::GetDateKey(const engine::DateTime& date) { return date.year * 10000 + date.month * 100 + date.day; }

// Undoes GetDateKey: 20260801 / 10000 = 2026, then 202608 - 202600 = 8, and the remainder by 100
// is 1.
engine::DateTime DailyPuzzleManager::DateKeyToDateTime(int dateKey) {
    const int year = dateKey / 10000;
    const int month = dateKey / 100 - year * 100;
    const int day = dateKey % 100;
    return engine::DateTime{year, month, day};
}

// Steps back through seconds because subtracting 1 from the key fails at the start of a month:
// 20260901 would give 20260900, while this gives 20260831.
int DailyPuzzleManager::GetYesterdayDateKey(int dateKey) {
    return GetDateKey(engine::DateTimeFromUnixSeconds(MidnightSeconds(DateKeyToDateTime(dateKey)) - SECONDS_PER_DAY));
}

// With the epoch on 20260801, 20260803 gives 2 and 20260731 gives -1.
int DailyPuzzleManager::GetDaysSinceEpoch(int dateKey) {
    const int64_t seconds = MidnightSeconds(DateKeyToDateTime(dateKey)) - MidnightSeconds(DAILY_PUZZLE_EPOCH);
    return static_cast<int>(FloorDiv(seconds, SECONDS_PER_DAY));
}

int DailyPuzzleManager::GetDailyLevelListIndexForDate(int dateKey) const {
    const ResourcesScope* resources = GetResourcesScope();
    const int length = resources != nullptr ? resources->GetDailyLevelListLength() : 0;
    // Guards the remainder below against a length of 0. With 30 entries, 20260905 is day 35 and
    // plays index 5. Negative days are raised to 0 before the remainder, since -1 % 30 is -1 in
    // C++ and no valid index.
    if (length <= 0) return 0;
    // Days before the epoch all play the first entry; after the list's end the calendar repeats it.
    return std::max(0, GetDaysSinceEpoch(dateKey)) % length;
}

int DailyPuzzleManager::GetDailyLevelListIndexForToday() const { return GetDailyLevelListIndexForDate(GetTodayDateKey()); }

// Needs no level list. With 30 entries, day 35 is 35 here but index 5 in the list, so use this for
// display and not for looking up a level.
int DailyPuzzleManager::GetDailyPuzzleLevelIndex() const { return GetDaysSinceEpoch(GetTodayDateKey()); }
