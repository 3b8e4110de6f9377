#pragma once
#include "Core/ScopeSystem/VorelService.h"
#include "DataScope/Data/DailyStatistics.h"
#include "DataScope/Data/LastLevelStatistics.h"

class TimeManager;

// How the player plays: figures of the level in play (memory) and of today (preference store,
// reset lazily when the calendar day changes). The level timer runs on the engine's real time.
// Main thread only.
class PlayerStatisticsService final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    // ---- the level in play ----
    void BeginLevel();
    void RestoreLevelProgress(int targetWordsAlreadyCollected, int bonusWordsAlreadyCollected, float elapsedSeconds,
                              int timeToFirstHardWordSeconds);
    void PauseLevelTimer();
    void ResumeLevelTimer();
    float GetElapsedLevelSeconds() const;
    void RegisterTargetWordCollected();
    void RegisterHardTargetWordCollected();  // only the first Hard word counts
    int GetTimeToFirstHardWordSeconds() const { return _sessionTimeToFirstHardWordSeconds; }
    void RegisterBonusWordCollected();
    void RegisterInvalidSelection();
    // A campaign win: the level figures become the stored last-level statistics.
    void CompleteLevel();

    int GetSessionTargetWordsCollected() const { return _sessionTargetWordsCollected; }
    int GetSessionBonusWordsCollected() const { return _sessionBonusWordsCollected; }
    bool GetSessionHadInvalidSelection() const { return _sessionHadInvalidSelection; }
    bool IsLevelTimerRunning() const { return _isLevelTimerRunning; }

    // ---- stored figures ----
    LastLevelStatistics GetLastLevelStatistics() const;  // no daily reset
    DailyStatistics GetDailyStatistics();
    int GetTodayDateKey() const;  // year * 10000 + month * 100 + day of the game clock
    int GetRewardedBoxDailyWatchCount();
    void RegisterRewardedBoxWatch();
    int GetRewardedBoxWatchCountAfterPurchase() const;

private:
    void EnsureDailyStatisticsReset();
    static float Now();

    TimeManager* _timeManager = nullptr;  // injected
    float _levelTimerStartTime = 0.0f;
    float _accumulatedLevelSeconds = 0.0f;
    bool _isLevelTimerRunning = false;
    int _sessionTargetWordsCollected = 0;
    int _sessionBonusWordsCollected = 0;
    bool _sessionHadInvalidSelection = false;
    int _sessionTimeToFirstHardWordSeconds = -1;
};
