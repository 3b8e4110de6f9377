/*
 * Decides whether a level is a timed bonus level and keeps its countdown. SetupForLevel loads the
 * seconds left, StartTimer turns them into an end time on the time manager's clock, and PauseTimer
 * and HandleLevelWon turn that end time back into seconds. The field _remainingSeconds is
 * therefore up to date only while the timer is stopped, and GetRemainingSeconds picks the right
 * source in both states. Saves go through the level manager under the index SetupForLevel
 * recorded, so that call comes first.
 */
#include "GameplayScope/Services/BonusLevelService.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "ApplicationScope/Managers/LevelManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/ITimerText.h"
#include "Core/TimeSystem/TimeManager.h"
#include "ResourcesScope/ResourcesScope.h"

void BonusLevelService::DeclareMembers(InjectionMembers& members) {
    members.Of<BonusLevelService, VorelService>().Inject(_timeManager).Inject(_levelManager);
}

void BonusLevelService::Reset() {
    VorelService::Reset();
    // The registered timer calls back into this service, so it is removed before the state is
    // cleared. The label provider survives a reset.
    StopTimer();
    OnTimerExpired.Clear();
    _currentLevelIndex = 0;
    _isBonusLevel = false;
    _hasTimerStarted = false;
    _isTimerRunning = false;
    _hasPlayedCurrencyIntro = false;
    _hasLanguageChanged = false;
    _remainingSeconds = 0.0f;
}

// ---- the level ----

bool BonusLevelService::IsBonusLevelIndex(int levelIndex, GameMode mode) const {
    if (mode != GameMode::Campaign || !RemoteValues::BonusLevelData.IsActive) return false;
    const ResourcesScope* resources = GetResourcesScope();
    return resources != nullptr && resources->IsBonusLevel(levelIndex);
}

int BonusLevelService::GetListedDurationSeconds(int levelIndex) const {
    const ResourcesScope* resources = GetResourcesScope();
    return resources != nullptr ? resources->GetBonusLevelDurationSeconds(levelIndex) : 0;
}

// Expects the previous countdown to be stopped: while one runs, GetRemainingSeconds reads its end
// time and ignores the seconds loaded here.
void BonusLevelService::SetupForLevel(int levelIndex, GameMode mode) {
    _currentLevelIndex = levelIndex;
    _isBonusLevel = IsBonusLevelIndex(levelIndex, mode);
    if (!_isBonusLevel) {
        _hasPlayedCurrencyIntro = false;
        _hasLanguageChanged = false;
        _remainingSeconds = 0.0f;
        return;
    }
    _hasPlayedCurrencyIntro = _levelManager != nullptr && _levelManager->GetBonusLevelCurrencyIntroPlayed(levelIndex);
    const int stored = _levelManager != nullptr ? _levelManager->GetBonusLevelRemainingSeconds(levelIndex) : -1;
    // A negative value means nothing was saved, so the listed duration applies. A saved 0 is kept:
    // the time was used up, and re-entering the level must not refill it.
    _remainingSeconds = static_cast<float>(stored >= 0 ? stored : GetListedDurationSeconds(levelIndex));
    RefreshLanguageChanged(stored < 0);
}

void BonusLevelService::RefreshLanguageChanged(bool isNewBonusLevel) {
    const std::string selected = LocalizationSystem::GetSelectedLanguageString();
    if (_levelManager == nullptr) {
        _hasLanguageChanged = false;
        return;
    }
    // Saving before the read below makes a new level compare equal. A level begun in one language
    // and re-entered in another reports a change; an empty stored language does not.
    if (isNewBonusLevel) _levelManager->SaveBonusLevelLanguage(selected);
    const std::string stored = _levelManager->GetBonusLevelLanguage();
    _hasLanguageChanged = !stored.empty() && stored != selected;
}

// ---- the countdown ----

float BonusLevelService::GetRemainingSeconds() const {
    if (!_isTimerRunning || _timeManager == nullptr) return _remainingSeconds;
    const int64_t leftMs = engine::UnixMillisecondsFromDateTime(_timerEndTime) -
                           engine::UnixMillisecondsFromDateTime(_timeManager->GetLocalDateTime());
    // The end time can pass before the timer fires, so 2500 ms left gives 2.5 and -300 ms gives 0.
    return std::max(0.0f, static_cast<float>(leftMs) / 1000.0f);
}

void BonusLevelService::StartTimer() {
    // Starting again while running would move the end time out by the old _remainingSeconds and
    // give time back.
    if (_isTimerRunning || _remainingSeconds <= 0.0f || _timeManager == nullptr) return;
    _hasTimerStarted = true;
    _isTimerRunning = true;
    const int64_t nowMs = engine::UnixMillisecondsFromDateTime(_timeManager->GetLocalDateTime());
    _timerEndTime = engine::DateTimeFromUnixMilliseconds(nowMs + static_cast<int64_t>(std::llround(_remainingSeconds * 1000.0)));
    // The label is kept so that StopTimer removes the same listener. Without one the countdown
    // still runs, just unseen.
    _timerText = GetBonusLevelTimerText();
    _timeManager->AddTimer(TimerData{BONUS_LEVEL_TIMER_ID, _timerEndTime, [this] { HandleTimerExpired(); }});
    if (_timerText != nullptr) {
        TimerListenerData listener;
        listener.TimerId = BONUS_LEVEL_TIMER_ID;
        listener.TimerText = _timerText;
        listener.FormatType = TimeFormatType::TotalSeconds;
        _timeManager->AddTimerListener(listener);
    }
}

// Does not update _remainingSeconds, which still holds the value from the last start. Callers that
// want the time left must store it first.
void BonusLevelService::StopTimer() {
    _isTimerRunning = false;
    if (_timeManager != nullptr) {
        _timeManager->RemoveTimer(BONUS_LEVEL_TIMER_ID);
        _timeManager->RemoveTimerListener(BONUS_LEVEL_TIMER_ID, _timerText);
    }
    _timerText = nullptr;
}

void BonusLevelService::PauseTimer() {
    if (!_isTimerRunning) return;
    _remainingSeconds = GetRemainingSeconds();
    if (_remainingSeconds <= 0.0f) {
        // The time system checks in whole seconds, so the time can be up before the timer fires;
        // stopping it now would lose the expiry and leave the coins on the board for good.
        HandleTimerExpired();
        return;
    }
    StopTimer();
}

void BonusLevelService::ResumeTimer() {
    // A countdown that never began stays waiting; one that has run out is refused by StartTimer.
    if (_hasTimerStarted) StartTimer();
}

void BonusLevelService::RefreshTimerText() {
    ITimerText* text = GetBonusLevelTimerText();
    if (text == nullptr) return;
    const auto span = std::chrono::milliseconds(static_cast<int64_t>(std::llround(_remainingSeconds * 1000.0)));
    text->SetText(TimeManager::GetTotalSecondsTimeString(span));
}

void BonusLevelService::SaveTimerState() {
    if (!_isBonusLevel || _levelManager == nullptr) return;
    // Whole seconds, rounded up: a save never takes time away from the player.
    const int seconds = static_cast<int>(std::ceil(GetRemainingSeconds()));
    // 12.3 seconds left is stored as 13, while 0 stays 0 and is later read as used up.
    _levelManager->SaveBonusLevelRemainingSeconds(_currentLevelIndex, seconds);
}

// Reached from the timer and from PauseTimer. The event comes last, so its listeners already see a
// stopped timer, zero seconds and IsCurrencyDisabled true on a bonus level.
void BonusLevelService::HandleTimerExpired() {
    _remainingSeconds = 0.0f;
    StopTimer();
    if (_levelManager != nullptr) _levelManager->SaveBonusLevelRemainingSeconds(_currentLevelIndex, 0);
    OnTimerExpired.Invoke();
}

void BonusLevelService::HandleLevelWon() {
    // Keep the time left at the win: the win's report tells from it whether the coins ran out,
    // and the timer may not have fired yet for time that is already up.
    _remainingSeconds = GetRemainingSeconds();
    StopTimer();
    if (_isBonusLevel && _levelManager != nullptr) _levelManager->ClearBonusLevelProgress();
}

void BonusLevelService::MarkCurrencyIntroPlayed() {
    // Set even without a level manager, so the intro counts as played until the next setup or
    // reset.
    _hasPlayedCurrencyIntro = true;
    if (_levelManager != nullptr) _levelManager->SaveBonusLevelCurrencyIntroPlayed(_currentLevelIndex);
}
