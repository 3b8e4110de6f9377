#pragma once
#include <cstdint>
#include <optional>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/RemoteConfigSystem/Data/DailyDashRewardData.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/loop/Clock.h"

class TimeManager;

enum class DailyDashState : int32_t {
    None = 0,
    Running = 1,
    RewardPending = 2,
    Claimed = 3,
};

// The daily dash: win the day's number of campaign levels for one reward. Each day index (days
// since 2020-01-01 of the local date) takes its row of the remote reward table in turn; the wins
// are the inventory item DailyDashCurrency. A reward earned but not claimed by the day's end is
// paid at the next refresh outside a level. Main thread only.
class DailyDashService final : public VorelService {
public:
    static constexpr const char* EVENT_TIMER_ID = "daily_dash_timer";
    static constexpr const char* REWARD_SOURCE = "daily_dash";
    static constexpr const char* EXPIRED_REWARD_SOURCE = "daily_dash_expired";
    static constexpr const char* PROGRESS_SOURCE = "daily_dash_progress";
    static constexpr const char* RESET_SOURCE = "daily_dash_reset";
    static constexpr const char* DIAGNOSTICS_LOG_TAG = "DailyDash";
    static constexpr int WIN_COUNT_INCREMENT = 1;
    static constexpr int EMPTY_WIN_COUNT = 0;

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // RefreshForNewDay, diagnostics
    void Reset() override;       // removes the timer, clears the level flags

    // ---- queries ----
    bool IsEventEnabled() const;
    bool IsActiveInLevel() const;
    bool HasRegisteredLevelWin() const { return _hasRegisteredLevelWin; }
    DailyDashState CurrentState() const;
    bool HasPendingReward() const;
    bool HasActiveEventProgress() const;
    bool ShouldShowIntro() const;
    int StoredDayIndex() const;
    int TodayDayIndex() const;
    int IntroShownDayIndex() const;
    int CurrentTarget() const;  // wins needed on the stored day; 0 without a row
    int WinCount() const;
    int DisplayedWinCount() const;
    ItemType CurrentRewardItemType() const;
    int CurrentRewardValue() const;
    static int GetWinCount(int dayIndex);
    static ItemType GetRewardItemType(int dayIndex);
    static int GetRewardValue(int dayIndex);
    static int GetDayIndex(const engine::DateTime& localDateTime);  // whole days since 2020-01-01
    // Seconds on the time manager's clock of the next local midnight after `now`.
    static int64_t NextMidnight(int64_t now);

    // ---- commands ----
    bool RefreshForNewDay();  // settle, start today, re-arm; true when an expired reward was paid
    void SetupForLevel(GameMode mode);
    void EndLevelSession() { _isLevelSessionActive = false; }
    // Counts a campaign win towards the stored day's target; wins stop at the target.
    void RegisterLevelWin();
    bool ClaimReward();
    void MarkIntroShown();
    void EnsureEventTimer();

private:
    static std::optional<DailyDashRewardData> GetRow(int dayIndex);
    engine::DateTime LocalNow() const;
    bool TrySettleExpiredReward();
    void TryAdjustEventDay();
    void StartEventTimer();
    void ResetWinCount();
    void SetState(DailyDashState state);
    void LogDiagnostics(const char* context) const;

    TimeManager* _timeManager = nullptr;  // injected
    bool _isLevelSessionActive = false;
    bool _hasRegisteredLevelWin = false;
};
