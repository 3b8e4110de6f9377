#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"
#include "engine/loop/Clock.h"

class ITimerText;
class LevelManager;
class TimeManager;

// Campaign bonus levels: the coins on the target words last only while the level's countdown
// runs. The countdown counts seconds of play on the named timer "bonus_level_timer"; what is
// left is stored in whole seconds (rounded up) so leaving, pausing or restarting never costs
// the player time. When it runs out the level stays playable, only the coins go.
// Main thread only.
class BonusLevelService final : public VorelService {
public:
    static constexpr const char* BONUS_LEVEL_TIMER_ID = "bonus_level_timer";
    static constexpr const char* LOG_TAG = "BonusLevelService";

    // The in-game panel's countdown label; none while the panel is not built.
    using TimerTextProvider = std::function<ITimerText*()>;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override { VorelService::Initialize(); }
    void Reset() override;

    // ---- the level ----
    bool IsBonusLevelIndex(int levelIndex, GameMode mode) const;
    void SetupForLevel(int levelIndex, GameMode mode);
    void RefreshLanguageChanged(bool isNewBonusLevel);

    bool IsBonusLevel() const { return _isBonusLevel; }
    bool HasPlayedCurrencyIntro() const { return _hasPlayedCurrencyIntro; }
    bool HasLanguageChanged() const { return _hasLanguageChanged; }
    bool HasTimerStarted() const { return _hasTimerStarted; }
    bool IsTimerRunning() const { return _isTimerRunning; }
    float GetRemainingSeconds() const;
    bool IsTimerActive() const { return _isBonusLevel && GetRemainingSeconds() > 0.0f; }
    bool IsCurrencyDisabled() const { return _isBonusLevel && GetRemainingSeconds() <= 0.0f; }

    // ---- the countdown ----
    void StartTimer();
    void StopTimer();
    void PauseTimer();
    void ResumeTimer();
    void RefreshTimerText();
    void SaveTimerState();
    void HandleTimerExpired();
    void HandleLevelWon();
    void MarkCurrencyIntroPlayed();

    void SetTimerTextProvider(TimerTextProvider provider) { _timerTextProvider = std::move(provider); }

    // Raised when the time runs out; the game manager withdraws the coins.
    engine::Event<> OnTimerExpired;

private:
    int GetListedDurationSeconds(int levelIndex) const;
    ITimerText* GetBonusLevelTimerText() const { return _timerTextProvider ? _timerTextProvider() : nullptr; }

    TimeManager* _timeManager = nullptr;    // injected
    LevelManager* _levelManager = nullptr;  // injected

    int32_t _currentLevelIndex = 0;
    bool _isBonusLevel = false;
    bool _hasTimerStarted = false;
    bool _isTimerRunning = false;
    bool _hasPlayedCurrencyIntro = false;
    bool _hasLanguageChanged = false;
    float _remainingSeconds = 0.0f;
    engine::DateTime _timerEndTime{};
    ITimerText* _timerText = nullptr;
    TimerTextProvider _timerTextProvider;
};
