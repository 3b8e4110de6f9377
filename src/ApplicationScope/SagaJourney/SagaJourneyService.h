#pragma once
#include <optional>

#include "ApplicationScope/Data/SagaJourneyRoadSnapshotSaveData.h"
#include "Core/ScopeSystem/VorelService.h"

class TimeManager;

// The saga journey road the player is on, kept as a snapshot so that a remote change does not
// move a running road. Main thread only; log tag "SagaJourney".
class SagaJourneyService final : public VorelService {
public:
    static constexpr const char* TIMER_ID = "saga_journey_timer";
    static constexpr const char* TAG = "SagaJourney";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // refreshes the active road
    void Reset() override;

    void RefreshActiveRoad();
    const std::optional<SagaJourneyRoadSnapshotSaveData>& ActiveRoad() const { return _activeRoad; }

    void SaveRoadSnapshot(const SagaJourneyRoadSnapshotSaveData& snapshot);
    // None (and the stored text cleared) for an unreadable snapshot or one without a road.
    std::optional<SagaJourneyRoadSnapshotSaveData> LoadRoadSnapshot();

private:
    TimeManager* _timeManager = nullptr;  // injected
    std::optional<SagaJourneyRoadSnapshotSaveData> _activeRoad;
};
