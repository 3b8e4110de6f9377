#pragma once
#include <memory>
#include <optional>

#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "ApplicationScope/Data/SagaJourneyLevelProgressSaveData.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"

class SagaJourneyService;

// Saga journey level runs: loads the current step's level before the gameplay scene is built,
// runs the step session, keeps the step's progress under its own save key, books a won step on
// the road (or refuses it when the road went stale during play) and lets ordinary wins move a
// stale road on. Main thread only; log tag "SagaJourneyManager".
class SagaJourneyManager final : public VorelManager {
public:
    static constexpr const char* TAG = "SagaJourneyManager";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // clears stale progress; starts the start-up refresh task
    void Reset() override;       // stops the tasks; no level, no session, level id -1

    // ---- Queries
    bool IsSessionActive() const { return _isSessionActive; }
    int CurrentStepIndex() const { return _currentStepIndex; }
    int CurrentLevelId() const { return _currentLevelId; }  // -1 when no level is loaded
    const std::optional<LevelData>& CurrentStepLevelData() const { return _currentStepLevelData; }
    bool WasLastCompletionStale() const { return _wasLastCompletionStale; }
    void SetWasLastCompletionStale(bool value) { _wasLastCompletionStale = value; }
    bool IsRefreshRunning() const { return _remoteConfigRefreshTask != nullptr && !_remoteConfigRefreshTask->IsDone(); }
    int RefreshCount() const { return _refreshCount; }

    // ---- Level loading
    // Ends in every case; logs what it could not resolve or load.
    engine::Routine LoadCurrentStepLevel();
    void ClearLoadedLevel();  // no level data, level id -1
    // For tests and tools: plays `levelData` as step `stepIndex` with pool level id `levelId`,
    // bypassing the road. BeginSession keeps this step until the next load or completion.
    void SetCurrentStepLevel(LevelData levelData, int stepIndex, int levelId);

    // ---- Session (the gameplay scope of a saga level)
    void BeginSession();  // records step and road; clears WasLastCompletionStale
    void EndSession();
    // The saved board of this step when it still fits road, step and level; a record that does
    // not fit is deleted once the journey is resolved, and kept (ignored) before that.
    std::optional<LevelProgressSaveData> LoadProgress();
    void SaveProgress(const LevelProgressSaveData& levelProgress);  // only during a session
    void ClearProgress();
    // Only during a session: notes a stale road; on a current road books the step win. Then
    // deletes the saved step, forgets the level and ends the session.
    void CompleteStepLevel(int extraWordCount, int durationSeconds);
    // After a campaign or daily win: moves a stale road on unless the level began before its end.
    void NotifyNormalLevelWin(const engine::DateTime& levelStartTime);

    // ---- Refreshes
    // Unless a refresh runs: waits for the saga level pool, refreshes the road, prefetches cities.
    void RefreshAfterRemoteConfig();
    void StartCityVisualsPrefetch();

private:
    engine::Routine StartupRoutine();
    engine::Routine CityVisualsPrefetchRoutine();
    void ClearStaleProgress();
    bool FitsCurrentStep(const SagaJourneyLevelProgressSaveData& record) const;
    void RecordStepAndRoad();

    SagaJourneyService* _sagaJourneyService = nullptr;  // injected
    std::shared_ptr<VorelTask> _initialCityVisualsPrefetchTask;
    std::shared_ptr<VorelTask> _cityVisualsPrefetchTask;
    std::shared_ptr<VorelTask> _remoteConfigRefreshTask;
    std::optional<LevelData> _currentStepLevelData;
    int _currentStepIndex = 0;
    int _currentLevelId = -1;
    int _currentRoadId = 0;
    int _refreshCount = 0;
    bool _isSessionActive = false;
    bool _wasLastCompletionStale = false;
    bool _isStepOverridden = false;
};
