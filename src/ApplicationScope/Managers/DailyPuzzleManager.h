#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Data/DailyPuzzleGemResult.h"
#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "DataScope/Data/DailyPuzzleStatistics.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"

class TimeManager;

// The daily puzzle: one level per local calendar day, picked from the daily level list by the
// days since the calendar's epoch, with one gem at a time on a target word's tile. Holds the gem
// session of the level in play and books a won day (statistics, streaks, the day's result).
// Everything that must outlive the process goes through the data scope. Main thread only.
class DailyPuzzleManager final : public VorelManager {
public:
    static constexpr const char* TAG = "DailyPuzzleManager";
    static constexpr engine::DateTime DAILY_PUZZLE_EPOCH{2026, 8, 1};  // day 0 of the calendar

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // fixes the session's day, drops another day's saved progress
    void Reset() override;       // ends the session and forgets the loaded level

    // ---- today's level ----
    // Ends in every case; logs what it could not resolve or load.
    engine::Routine LoadTodayLevel();
    // For tests and tools that open a daily level directly; the level's Id becomes levelId.
    void SetCurrentDailyLevel(LevelData levelData, int levelId);
    void ClearLoadedLevel();
    const std::optional<LevelData>& CurrentDailyLevelData() const { return _currentDailyLevelData; }
    int CurrentLevelId() const { return _currentLevelId; }  // 0 when none is loaded
    int CurrentDateKey() const { return _currentDateKey; }

    // ---- the gem session ----
    void BeginSession(const std::vector<std::u16string>& orderedTargetWords);  // words in display order
    void RestoreSession(const std::optional<DailyLevelProgressSaveData>& saveData,
                        const std::vector<std::u16string>& orderedTargetWords);
    void EndSession();
    bool IsSessionActive() const { return _isSessionActive; }

    // False, changing nothing, without a session or for a word that is no pending session word.
    // pathIncludesGemCell: the collecting path (for a booster, any path of the word) holds the gem cell.
    bool TryCollectTargetWordGem(const std::u16string& word, bool pathIncludesGemCell, bool& gemEarned);
    const std::u16string& CurrentGemWord() const { return _currentGemWord; }  // empty: none
    bool HasActiveGemOpportunity() const;                                     // a session with a current gem word
    bool HasActiveGem() const { return HasActiveGemOpportunity(); }
    bool HasGemCell() const { return IsValidCell(_currentGemCell); }
    Vorel2Int CurrentGemCell() const { return _currentGemCell; }
    void SetCurrentGemCell(Vorel2Int cell) { _currentGemCell = cell; }
    void ClearCurrentGemCell() { _currentGemCell = Vorel2Int::Empty; }
    Vorel2Int LastCollectedGemCell() const { return _lastCollectedGemCell; }
    // Empties pendingWords and fills it with the session words still Pending, in display order.
    void CollectPendingGemWords(std::vector<std::u16string>& pendingWords) const;
    // True once for each new valid gem cell, so a gem re-attached to its cell does not appear again.
    bool TryConsumeGemAppearAnimation();
    DailyPuzzleGemResult GetGemResult(const std::u16string& word) const;  // Pending for unknown words

    bool IsPerfectWin() const;  // at least one word and every word Earned
    int GetEarnedGemCount() const;
    int GetTotalGemCount() const { return static_cast<int>(_orderedTargetWords.size()); }
    std::vector<bool> GetGemEarnedFlagsInOrder() const { return _gemEarnedFlagsInCollectOrder; }  // collect order
    std::vector<std::u16string> GetGemEarnedWords() const;                                        // display order
    std::vector<std::u16string> GetGemMissedWords() const;                                        // display order

    // ---- saved progress ----
    // Today's record holding level progress; any other stored record is deleted.
    std::optional<DailyLevelProgressSaveData> LoadProgress();
    void SaveProgress(const LevelProgressSaveData& levelProgress);  // ignored outside a session
    void ClearProgress();
    bool IsSaveDataValidForToday(const std::optional<DailyLevelProgressSaveData>& saveData) const;
    bool HasActiveProgressForToday();

    // ---- a won day ----
    // Books the win (statistics, streaks, the day's result), deletes the saved progress and ends
    // the session. Ignored outside a session. Read the gem counts and flags before calling.
    // A day is booked once whatever the clock does: a win on a booked day (see IsTodayBooked)
    // books nothing and keeps the first win's result.
    void CompleteDailyLevel();
    DailyPuzzleStatistics GetStatistics() const;
    bool IsUnlocked() const;
    bool IsTodayCompleted() const;
    // Today is the last completed day or one before it (the clock was set back): its gems, count
    // and streak were booked already, or the day can no longer be booked.
    bool IsTodayBooked() const;
    bool TryGetCompletedGemEarnedFlagsForToday(std::vector<bool>& flags) const;
    int GetActiveStreak() const;  // 0 once a day was missed, even before the next win

    // ---- the calendar ----
    int GetTodayDateKey() const;  // year x 10000 + month x 100 + day of the time system's local date
    int GetTodayDayOfMonth() const;
    int GetTodayMonth() const;
    int GetTodayYear() const;
    static int GetDateKey(const engine::DateTime& date);
    static engine::DateTime DateKeyToDateTime(int dateKey);
    static int GetYesterdayDateKey(int dateKey);
    static int GetDaysSinceEpoch(int dateKey);  // negative before the epoch
    int GetDailyLevelListIndexForDate(int dateKey) const;
    int GetDailyLevelListIndexForToday() const;
    int GetDailyPuzzleLevelIndex() const;  // the puzzle number: days since the epoch, not wrapped

private:
    static bool IsValidCell(Vorel2Int cell) { return cell != Vorel2Int::Empty && cell.X >= 0 && cell.Y >= 0; }
    bool IsSessionWord(const std::u16string& word) const { return _gemResultsByWord.contains(word); }
    void RefreshCurrentGemWord(bool clearGemCell);
    void ClearSessionState();
    void ClearStaleProgressIfNeeded();
    engine::DateTime GetToday() const;

    TimeManager* _timeManager = nullptr;  // injected
    std::vector<std::u16string> _orderedTargetWords;
    std::unordered_map<std::u16string, DailyPuzzleGemResult> _gemResultsByWord;
    std::vector<bool> _gemEarnedFlagsInCollectOrder;
    std::optional<LevelData> _currentDailyLevelData;
    std::u16string _currentGemWord;
    Vorel2Int _appearedGemCell = Vorel2Int::Empty;
    Vorel2Int _currentGemCell = Vorel2Int::Empty;
    Vorel2Int _lastCollectedGemCell = Vorel2Int::Empty;
    int _currentDateKey = 0;
    int _currentLevelId = 0;
    bool _isSessionActive = false;
};
