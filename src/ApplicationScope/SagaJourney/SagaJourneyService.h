#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationScope/Data/SagaJourneyRoadSnapshotSaveData.h"
#include "ApplicationScope/SagaJourney/SagaJourneyRoadData.h"
#include "Core/ScopeSystem/VorelService.h"
#include "TavrixSDK/Analytics/AnalyticsParameters.h"
#include "engine/loop/Clock.h"

class TimeManager;

// The rules of the saga journey: the calendar of seven-day roads built from the remote values,
// the road the player is on (kept as a snapshot so that a remote change does not move a running
// road), its slice of the saga level pool, won steps with their rewards, the road's postcard and
// the collected postcards. Shows nothing. Main thread only; log tag "SagaJourney".
class SagaJourneyService final : public VorelService {
public:
    static constexpr const char* ROAD_TIMER_ID = "saga_journey_timer";
    static constexpr const char* TIMER_ID = ROAD_TIMER_ID;
    static constexpr const char* TAG = "SagaJourney";
    static constexpr const char* DIAGNOSTICS_LOG_TAG = TAG;
    static constexpr int NO_ROAD_ID = 0;
    static constexpr int NO_PENDING_STEP = -1;
    static constexpr int NO_PENDING_POSTCARD = 0;
    static constexpr int PENDING_STEP_STORAGE_OFFSET = 1;
    static constexpr int ROAD_DURATION_DAYS = 7;
    static constexpr const char* DATE_FORMAT = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* REWARD_SOURCE = "saga_journey";
    static constexpr char POSTCARD_ID_SEPARATOR = ',';

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // refreshes the active road
    void Reset() override;       // removes the road timer; forgets everything not stored

    // ---- State (read from the store and the committed road; cheap)
    bool IsUnlocked() const;   // active, configured, a road committed, level >= FirstLevel
    bool IsRoadStale() const;  // a road is committed and now >= its EndTime
    bool IsExpired() const { return IsUnlocked() && IsRoadStale(); }
    bool IsRoadPlayable() const { return IsUnlocked() && !IsRoadStale(); }
    bool IsRoadCompleted() const;
    bool CanPlayStep() const { return IsRoadPlayable() && !IsRoadCompleted(); }
    bool HasNextRoad() const;
    int TotalStepCount() const;
    int CompletedStepCount() const;
    int CurrentStepIndex() const;  // stays on the last step once the road is completed
    int DisplayedStepCount() const;
    int PendingRewardStepIndex() const;  // NO_PENDING_STEP when none
    int PendingPostcardId() const;
    bool HasPendingPostcard() const { return PendingPostcardId() != NO_PENDING_POSTCARD; }
    const std::vector<int>& CollectedPostcardIds() { return GetCollectedPostcardIds(); }
    int CollectedPostcardCount() { return static_cast<int>(GetCollectedPostcardIds().size()); }
    int ActiveRoadId() const { return _committedRoad ? _committedRoad->Id : NO_ROAD_ID; }
    int ActivePostcardId() const { return _committedRoad ? _committedRoad->PostcardId : 0; }
    int RoadCount() const { return static_cast<int>(_orderedRoads.size()); }
    bool IsConfigurationResolved() const { return _isConfigurationValid && _committedRoad.has_value(); }
    bool IsConfigurationValid() const { return _isConfigurationValid; }
    const std::optional<SagaJourneyRoadData>& CommittedRoad() const { return _committedRoad; }
    const std::optional<SagaJourneyRoadData>& CalendarRoad() const { return _calendarRoad; }
    const std::vector<SagaJourneyRoadData>& OrderedRoads() const { return _orderedRoads; }

    // ---- Roads
    // Rebuilds the calendar and the committed road, tries the once-per-process advance,
    // restarts the road timer and logs the diagnostics line.
    void RefreshActiveRoad();
    // From a stale road to the calendar's current road, or to no road when the calendar has none.
    void TryAdvanceCommittedRoad();
    // The committed road is stale and the activity began before its end: it must not move the road.
    bool IsGraceExempt(const engine::DateTime& activityStartTime) const;
    // Drops the committed road and resets the road progress.
    void ClearCommittedRoad();
    engine::DateTime GetRoadEndTime() const;  // now without a committed road

    // ---- Steps
    // Books a won step of the committed road: count, analytics, reward, postcard at the end.
    // Without a committed road it books nothing and warns.
    void RegisterStepWin(int extraWordCount, int durationSeconds);
    void ConsumePendingReward();
    void ConsumePendingPostcard();
    void MarkStepsDisplayed();
    std::optional<SagaJourneyStepRewardData> GetStepReward(int stepIndex) const;
    int GetLevelPoolIndex(int stepIndex) const;  // -1 when it cannot be resolved
    int GetCurrentStepLevelId() const;           // -1 when it cannot be resolved

    // ---- Postcards
    int GetRoadPostcardId(int roadIndex) const;  // 0-based; 0 outside the calendar
    int GetNextRoadPostcardId() const;           // 0 when there is no next road
    bool IsPostcardCollected(int postcardId);
    const std::vector<int>& GetCollectedPostcardIds();  // re-parsed only when the stored text changed
    static int GetRoadIndexById(int roadId) { return roadId - 1; }

    // ---- Analytics
    void SendLevelStartedAnalytics() const;
    void SendButtonClickedAnalytics() const;

    // ---- Snapshot storage (player config 3114)
    void SaveRoadSnapshot(const SagaJourneyRoadSnapshotSaveData& snapshot);
    // None (and the stored text cleared) for an unreadable snapshot or one without a road.
    std::optional<SagaJourneyRoadSnapshotSaveData> LoadRoadSnapshot();

    // Strict "yyyy-MM-dd HH:mm:ss"; none for anything else (other lengths, blanks, bad dates).
    static std::optional<engine::DateTime> ParseDate(std::string_view text);
    static std::string FormatDate(const engine::DateTime& dateTime);

private:
    engine::DateTime Now() const;
    int PoolLength() const;
    int CurrentLevel() const;
    bool IsPoolReady() const;
    void BuildCalendar();
    void ResolveCalendarRoad();
    void ResolveCommittedRoad();
    bool CanCommitRoad() const;
    bool CommitRoad(const SagaJourneyRoadData& calendarRoad);
    SagaJourneyRoadData BuildCommittedRoad(const SagaJourneyRoadSnapshotSaveData& snapshot) const;
    void ResetRoadProgress();
    void TryConsumeSessionAdvance();
    void RestartRoadTimer();
    void LogDiagnostics(std::string_view context);
    AnalyticsParameters StepParameters(int stepIndex) const;
    void AddRewardParameters(AnalyticsParameters& parameters, int stepIndex) const;
    int GetInt(int key) const;
    void SetInt(int key, int value);

    TimeManager* _timeManager = nullptr;  // injected
    std::vector<SagaJourneyRoadData> _orderedRoads;
    std::vector<int> _collectedPostcardIds;
    std::optional<std::string> _cachedCollectedPostcardIdsText;  // none until first parsed
    std::optional<SagaJourneyRoadData> _calendarRoad;
    std::optional<SagaJourneyRoadData> _committedRoad;
    engine::DateTime _featureStartTime{};
    bool _isConfigurationValid = false;
    bool _isLiveRoadStepCountValid = false;
    bool _hasConsumedSessionAdvance = false;
};
