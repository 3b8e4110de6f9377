#pragma once
#include <memory>
#include <optional>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/routine/Routine.h"

class SagaJourneyService;

// Saga journey levels: the current step's level and its progress. At start-up it drops
// progress of another road or step and starts prefetching city visuals. Main thread only.
class SagaJourneyManager final : public VorelManager {
public:
    static constexpr const char* TAG = "SagaJourneyManager";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    // Ends in every case; logs what it could not resolve or load.
    engine::Routine LoadCurrentStepLevel();
    // Unless a refresh runs, refreshes the road once remote values have changed.
    void RefreshAfterRemoteConfig();

    bool IsSessionActive() const { return _isSessionActive; }
    int CurrentStepIndex() const { return _currentStepIndex; }
    int CurrentLevelId() const { return _currentLevelId; }
    const std::optional<LevelData>& CurrentStepLevelData() const { return _currentStepLevelData; }
    bool IsRefreshRunning() const { return _refreshTask != nullptr && !_refreshTask->IsDone(); }
    int RefreshCount() const { return _refreshCount; }

private:
    engine::Routine PrefetchRoutine();
    engine::Routine RefreshRoutine();
    void ClearStaleProgress();

    SagaJourneyService* _sagaJourneyService = nullptr;  // injected
    std::shared_ptr<VorelTask> _prefetchTask;
    std::shared_ptr<VorelTask> _refreshTask;
    bool _isSessionActive = false;
    int _currentStepIndex = 0;
    int _currentLevelId = -1;
    int _refreshCount = 0;
    std::optional<LevelData> _currentStepLevelData;
};
