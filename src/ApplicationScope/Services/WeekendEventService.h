#pragma once
#include <cstdint>
#include <string>

#include "Core/RemoteConfigSystem/Data/WeekendEventStageData.h"
#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/loop/Clock.h"

class TimeManager;

enum class WeekendEventState : int32_t {
    None = 0,
    Running = 1,
    RewardPending = 2,
};

// The weekly collection event. A window opens once a week; while it is open, campaign levels
// carry items whose collection fills a ladder of stages, each paying coins once claimed. The
// state lives in the player config (c_211..c_215); times are seconds of the time manager's
// clock (local wall time plus the debug days). A reward still pending when the window has
// closed is paid at the next settle outside a level. Main thread only.
class WeekendEventService final : public VorelService {
public:
    static constexpr const char* EVENT_TIMER_ID = "weekend_event_timer";
    static constexpr const char* BUTTON_CLICKED_EVENT_NAME = "weekend_event_button_clicked";
    static constexpr int INVALID_ITEM_ID = -1;
    static constexpr int DAYS_IN_WEEK = 7;
    static constexpr int HOURS_IN_WEEK = 168;
    static constexpr int64_t SECONDS_IN_WEEK = 604800;
    static constexpr const char* REWARD_SOURCE = "weekend_event";
    static constexpr const char* EXPIRED_REWARD_SOURCE = "weekend_event_expired";
    static constexpr const char* DIAGNOSTICS_LOG_TAG = "WeekendEvent";
    static constexpr const char* STARTED_EVENT_NAME = "weekend_event_started";
    static constexpr const char* STARTED_POPUP_EVENT_NAME = "weekend_event_started_popup";
    static constexpr const char* LEVEL_END_POPUP_EVENT_NAME = "weekend_event_levelend_popup";
    static constexpr const char* EXPIRED_EVENT_NAME = "weekend_event_expired";
    static constexpr const char* STAGE_COMPLETED_EVENT_NAME = "weekend_event_stage_completed";
    static constexpr const char* REWARD_CLAIMED_EVENT_NAME = "weekend_event_reward_claimed";
    static constexpr const char* ITEM_ID_PARAMETER = "item_id";
    static constexpr const char* STAGE_INDEX_PARAMETER = "stage_index";
    static constexpr const char* COIN_REWARD_PARAMETER = "coin_reward";

    struct Window {
        int64_t start = 0;  // seconds on the time manager's clock
        int64_t end = 0;
    };

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // settle, open, arm the timer, diagnostics
    void Reset() override;       // removes the timer, ends the level session

    // ---- window ----
    // The window that started last at or before now; the length is clamped to 0..168 hours.
    static Window GetLatestWindow(int64_t now, int startDayOfWeek, int startHour, int durationHours);
    bool IsEventEnabled() const;
    bool IsEventWindowActive() const;
    engine::DateTime GetCurrentEventStart() const;
    engine::DateTime GetEventEndTime() const;
    int GetEventDurationHours() const;

    // ---- state ----
    bool IsActiveInLevel() const;
    bool CanCollectItem() const;  // enabled, a level session is open and the state is not None
    bool IsCollectingActive() const { return CanCollectItem(); }
    WeekendEventState CurrentState() const;
    bool HasPendingReward() const;
    bool HasActiveEventProgress() const;
    bool ShouldShowIntro() const;
    int64_t IntroShownTime() const;
    int64_t StoredEventStartTime() const;

    // ---- stages ----
    int CurrentStageIndex() const;
    int StageCount() const;
    WeekendEventStageData GetStage(int index) const;  // clamped to the last stage; zeros without stages
    int CurrentStageTarget() const;
    int CurrentStageReward() const;
    int NextStageIndex() const;
    int NextStageTarget() const;
    int NextStageReward() const;
    int CollectedCount() const;
    int DisplayedCollectedCount() const;
    int CarriedItemCount() const;
    int NextStageDisplayedCollectedCount() const;

    // ---- item kinds ----
    int CurrentItemId() const;
    int GetItemId(int64_t eventStartTime) const;             // the configured id, or the item list's last when unknown
    static int GetConfiguredItemId(int64_t eventStartTime);  // -1 without configured ids
    bool IsItemIdKnown(int itemId) const;

    // ---- commands ----
    bool TrySettleExpiredReward();  // true when a pending stage reward was paid
    void SetupForLevel(GameMode mode);
    void EndLevelSession() { _isLevelSessionActive = false; }
    // A random count in [max(0, min), max(min, max)] from the engine's shared random source.
    int GetLevelItemCount() const;
    void CollectItem();
    bool ClaimStageReward();
    void MarkIntroShown();
    void SendLevelEndPopupAnalytics() const;
    void EnsureEventTimer();

private:
    int64_t Now() const;
    Window CurrentWindow() const;
    bool TryAdjustEventWindow();
    void StartEventTimer();
    void SetState(WeekendEventState state);
    void SendEvent(const char* eventName, int itemId) const;
    void SendStageEvent(const char* eventName, int stageIndex) const;
    void LogDiagnostics(const char* context) const;
    int GetLastListedItemId(bool& hasList) const;

    TimeManager* _timeManager = nullptr;  // injected
    bool _isLevelSessionActive = false;
};
