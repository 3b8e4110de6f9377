/*
 * Keeps the figures of the level in play in memory and the figures of the day in the DataScope.
 * BeginLevel or RestoreLevelProgress starts the level timer, the Register methods feed the counts,
 * and CompleteLevel stops the timer and stores the result. Daily counts go through
 * EnsureDailyStatisticsReset before they are read or raised, so a count from an earlier day is
 * neither shown nor added to. Without a DataScope the session figures still work, while stored
 * figures are skipped or read as defaults.
 */
#include "ApplicationScope/Services/PlayerStatisticsService.h"

#include <algorithm>
#include <cmath>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/TimeSystem/DateTimeExtensions.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "engine/loop/Time.h"

namespace {
// Nearest whole second, a half to the even neighbour, never below 0.
int RoundSeconds(float seconds) { return std::max(0, static_cast<int>(std::nearbyint(seconds))); }
}  // namespace

void PlayerStatisticsService::DeclareMembers(InjectionMembers& members) {
    members.Of<PlayerStatisticsService, VorelService>().Inject(_timeManager);
}

float PlayerStatisticsService::Now() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

void PlayerStatisticsService::Initialize() { EnsureDailyStatisticsReset(); }

void PlayerStatisticsService::Reset() {
    _isLevelTimerRunning = false;
    _levelTimerStartTime = 0.0f;
    _accumulatedLevelSeconds = 0.0f;
    _sessionTargetWordsCollected = 0;
    _sessionBonusWordsCollected = 0;
    _sessionHadInvalidSelection = false;
    _sessionTimeToFirstHardWordSeconds = -1;
}

void PlayerStatisticsService::BeginLevel() {
    _accumulatedLevelSeconds = 0.0f;
    _levelTimerStartTime = Now();
    _sessionTargetWordsCollected = 0;
    _sessionBonusWordsCollected = 0;
    _sessionHadInvalidSelection = false;
    _isLevelTimerRunning = true;
    _sessionTimeToFirstHardWordSeconds = -1;
    EnsureDailyStatisticsReset();
}

// Continues a saved level: the time already played goes into the accumulated part and a new
// running stretch starts now. With 40 s restored, the elapsed time reads 45 s five seconds later;
// a negative time counts as 0.
void PlayerStatisticsService::RestoreLevelProgress(int targetWordsAlreadyCollected, int bonusWordsAlreadyCollected,
                                                   float elapsedSeconds, int timeToFirstHardWordSeconds) {
    _sessionTargetWordsCollected = targetWordsAlreadyCollected;
    _sessionBonusWordsCollected = bonusWordsAlreadyCollected;
    _sessionTimeToFirstHardWordSeconds = timeToFirstHardWordSeconds;
    _accumulatedLevelSeconds = elapsedSeconds > 0.0f ? elapsedSeconds : 0.0f;
    _levelTimerStartTime = Now();
    _isLevelTimerRunning = true;
}

// Moves the running stretch into the accumulated time. The guard keeps a second pause from adding
// the same stretch twice. Started at 0 s, paused at 10 s and resumed at 25 s, the timer reads 15 s
// at 30 s.
void PlayerStatisticsService::PauseLevelTimer() {
    if (!_isLevelTimerRunning) return;
    _accumulatedLevelSeconds += Now() - _levelTimerStartTime;
    _isLevelTimerRunning = false;
}

void PlayerStatisticsService::ResumeLevelTimer() {
    // A running timer keeps its start time; moving it to now would lose the stretch since then.
    if (_isLevelTimerRunning) return;
    _levelTimerStartTime = Now();
    _isLevelTimerRunning = true;
}

float PlayerStatisticsService::GetElapsedLevelSeconds() const {
    return _isLevelTimerRunning ? _accumulatedLevelSeconds + (Now() - _levelTimerStartTime) : _accumulatedLevelSeconds;
}

void PlayerStatisticsService::RegisterTargetWordCollected() {
    _sessionTargetWordsCollected++;
    // Must come before the read below: with 40 words stored from yesterday, the first word of
    // today then stores 1, not 41.
    EnsureDailyStatisticsReset();
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    data->SetDailyTargetWordsCollected(data->GetDailyStatistics().TargetWordsCollected + 1);
}

void PlayerStatisticsService::RegisterHardTargetWordCollected() {
    // -1 means that no Hard word was collected yet. RoundSeconds never gives less than 0, so even
    // a word found at once stores 0 and blocks later ones.
    if (_sessionTimeToFirstHardWordSeconds != -1) return;
    _sessionTimeToFirstHardWordSeconds = RoundSeconds(GetElapsedLevelSeconds());
}

void PlayerStatisticsService::RegisterBonusWordCollected() { _sessionBonusWordsCollected++; }

void PlayerStatisticsService::RegisterInvalidSelection() { _sessionHadInvalidSelection = true; }

// Stops the timer first, so the stored duration covers the last running stretch. Each call adds
// one to the levels played today, so it belongs once to a win.
void PlayerStatisticsService::CompleteLevel() {
    if (_isLevelTimerRunning) {
        _accumulatedLevelSeconds += Now() - _levelTimerStartTime;
        _isLevelTimerRunning = false;
    }
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    LastLevelStatistics statistics;
    statistics.TargetWordsCollected = _sessionTargetWordsCollected;
    statistics.BonusWordsCollected = _sessionBonusWordsCollected;
    statistics.DurationSeconds = RoundSeconds(_accumulatedLevelSeconds);
    statistics.HadInvalidSelection = _sessionHadInvalidSelection;
    data->SaveLastLevelStatistics(statistics);
    EnsureDailyStatisticsReset();
    data->SetDailyLevelsPlayed(data->GetDailyStatistics().LevelsPlayed + 1);
}

LastLevelStatistics PlayerStatisticsService::GetLastLevelStatistics() const {
    DataScope* data = GetDataScope();
    return data != nullptr ? data->GetLastLevelStatistics() : LastLevelStatistics{};
}

DailyStatistics PlayerStatisticsService::GetDailyStatistics() {
    EnsureDailyStatisticsReset();
    DataScope* data = GetDataScope();
    return data != nullptr ? data->GetDailyStatistics() : DailyStatistics{};
}

int PlayerStatisticsService::GetTodayDateKey() const {
    const int64_t now = _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
    const engine::DateTime date = DateTimeExtensions::GetDateTime(now);
    // Month and day take two digits each, so every calendar day has its own key: month 3, day 9
    // ends in 0309.
    return date.year * 10000 + date.month * 100 + date.day;
}

int PlayerStatisticsService::GetRewardedBoxDailyWatchCount() {
    EnsureDailyStatisticsReset();
    DataScope* data = GetDataScope();
    return data != nullptr ? data->GetRewardedBoxDailyWatchCount() : 0;
}

void PlayerStatisticsService::RegisterRewardedBoxWatch() {
    EnsureDailyStatisticsReset();
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    data->SetRewardedBoxDailyWatchCount(data->GetRewardedBoxDailyWatchCount() + 1);
    // This count is for purchasers and runs on across days; the daily reset leaves it alone.
    if (data->IsPlayerPurchaser()) {
        data->SetRewardedBoxWatchCountAfterPurchase(data->GetRewardedBoxWatchCountAfterPurchase() + 1);
    }
}

int PlayerStatisticsService::GetRewardedBoxWatchCountAfterPurchase() const {
    DataScope* data = GetDataScope();
    return data != nullptr ? data->GetRewardedBoxWatchCountAfterPurchase() : 0;
}

void PlayerStatisticsService::EnsureDailyStatisticsReset() {
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    const int key = GetTodayDateKey();
    // Compares for equality, so a clock that moves back to another day also clears the counts. The
    // three counts share this one key and have to be cleared together.
    if (key == data->GetDailyStatisticsDateKey()) return;
    data->SetDailyStatisticsDateKey(key);
    data->SetDailyTargetWordsCollected(0);
    data->SetDailyLevelsPlayed(0);
    data->SetRewardedBoxDailyWatchCount(0);
}
