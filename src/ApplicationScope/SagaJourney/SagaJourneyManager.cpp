/*
 * Runs saga journey levels between the journey service, which knows the road and step, the
 * resources scope, which supplies levels and cities, and the data scope, which stores progress. A
 * run loads the step's level, begins a session, saves progress stamped with the recorded road,
 * step and level, and ends by completing the step or just closing the session. Alongside that,
 * background tasks wait for the level pool, refresh the road and prefetch city visuals. The
 * override flag makes the manager trust a directly set step instead of the service's.
 */
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"

#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void SagaJourneyManager::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyManager, VorelManager>().Inject(_sagaJourneyService);
}

void SagaJourneyManager::Initialize() {
    ClearStaleProgress();
    // A second Initialize must not leave the earlier start-up routine running beside the new one.
    if (_initialCityVisualsPrefetchTask != nullptr) _initialCityVisualsPrefetchTask->Stop();
    _initialCityVisualsPrefetchTask = GetNewTask([this] { return StartupRoutine(); });
    _initialCityVisualsPrefetchTask->Start();
}

void SagaJourneyManager::Reset() {
    // The list holds pointers to the members, so reset() empties the members themselves and not
    // copies. Stopping comes first because the routines work on this manager.
    for (std::shared_ptr<VorelTask>* task :
         {&_initialCityVisualsPrefetchTask, &_cityVisualsPrefetchTask, &_remoteConfigRefreshTask}) {
        if (*task != nullptr) (*task)->Stop();
        task->reset();
    }
    // Only memory is cleared here; the saved progress record stays in the data scope.
    _currentStepLevelData.reset();
    _currentLevelId = -1;
    _isSessionActive = false;
    _isStepOverridden = false;
}

// ---- Level loading

engine::Routine SagaJourneyManager::LoadCurrentStepLevel() {
    // Clearing first means every early exit below leaves no level and id -1, not the previous
    // step's level.
    ClearLoadedLevel();
    _isStepOverridden = false;
    RecordStepAndRoad();
    // The waits below can span frames in which the member may change, so one copy keeps the lookup
    // and the log lines on the same step.
    const int stepIndex = _currentStepIndex;

    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr || _sagaJourneyService == nullptr) {
        TavrixLog::ErrorLog(fmt::format("Failed to resolve saga journey level for step index: {0}", stepIndex), TAG);
        co_return;
    }
    // The level list must be read before a pool index can be turned into a level id.
    co_await resources->WaitForSagaJourneyLevelListReadCompletion();

    const int poolIndex = _sagaJourneyService->GetLevelPoolIndex(stepIndex);
    // A negative pool index means no level for the step and is not passed on to the lookup.
    const int levelId = poolIndex < 0 ? -1 : resources->GetSagaJourneyLevelIdByPoolIndex(poolIndex);
    if (poolIndex < 0 || levelId < 0) {
        TavrixLog::ErrorLog(fmt::format("Failed to resolve saga journey level for step index: {0}", stepIndex), TAG);
        co_return;
    }

    std::unique_ptr<LevelData> loaded;
    // The callback writes into a local by reference. That local lives in the coroutine frame and
    // so survives the co_await below.
    engine::Routine load = resources->LoadSagaJourneyLevelDataByPoolIndex(
        poolIndex, [&loaded](std::unique_ptr<LevelData> level) { loaded = std::move(level); });
    co_await std::move(load);
    if (loaded == nullptr) {
        TavrixLog::ErrorLog(fmt::format("Failed to load saga journey level for step index: {0}", stepIndex), TAG);
        co_return;
    }
    // The id from the pool list replaces whatever the loaded data carried, so the level and
    // _currentLevelId agree.
    loaded->Id = levelId;
    _currentStepLevelData = std::move(*loaded);
    _currentLevelId = levelId;
    TavrixLog::Log(fmt::format("Loaded saga journey level for step index: {0}, level id: {1}", stepIndex, levelId), TAG);
}

void SagaJourneyManager::ClearLoadedLevel() {
    _currentStepLevelData.reset();
    _currentLevelId = -1;
}

void SagaJourneyManager::SetCurrentStepLevel(LevelData levelData, int stepIndex, int levelId) {
    _currentStepLevelData = std::move(levelData);
    _currentStepIndex = stepIndex;
    _currentLevelId = levelId;
    // The road is recorded too, because FitsCurrentStep compares a saved record against these
    // members while the override is on.
    _currentRoadId = _sagaJourneyService != nullptr ? _sagaJourneyService->ActiveRoadId() : SagaJourneyService::NO_ROAD_ID;
    _isStepOverridden = true;
}

// ---- Session

void SagaJourneyManager::BeginSession() {
    _isSessionActive = true;
    _wasLastCompletionStale = false;
    // Re-reading the service here would replace a step set through SetCurrentStepLevel.
    if (!_isStepOverridden) RecordStepAndRoad();
}

// The loaded level and the saved record are left alone, so an unfinished step can be resumed.
void SagaJourneyManager::EndSession() { _isSessionActive = false; }

// Road and step must match exactly, but a level id of -1 means not known and matches any level. A
// record for step 4 and level 120 fits step 4 with id -1, and fails once the current id is 121.
bool SagaJourneyManager::FitsCurrentStep(const SagaJourneyLevelProgressSaveData& record) const {
    if (!record.LevelProgress.has_value() || _sagaJourneyService == nullptr) return false;
    if (_isStepOverridden) {
        // A step set directly is not the road's: it is checked against what was set.
        return record.RoadId == _currentRoadId && record.StepIndex == _currentStepIndex &&
               (_currentLevelId == -1 || record.LevelId == _currentLevelId);
    }
    const int currentLevelId = _sagaJourneyService->GetCurrentStepLevelId();
    return record.RoadId == _sagaJourneyService->ActiveRoadId() && record.StepIndex == _sagaJourneyService->CurrentStepIndex() &&
           (currentLevelId == -1 || record.LevelId == currentLevelId);
}

std::optional<LevelProgressSaveData> SagaJourneyManager::LoadProgress() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return std::nullopt;
    std::optional<SagaJourneyLevelProgressSaveData> record = dataScope->LoadSagaJourneyLevelProgress();
    if (!record.has_value()) return std::nullopt;
    if (FitsCurrentStep(*record)) return std::move(record->LevelProgress);
    // Before the journey is resolved the road and step are not known yet: keep the record.
    if (_sagaJourneyService != nullptr && _sagaJourneyService->IsConfigurationResolved()) {
        dataScope->ClearSagaJourneyLevelProgress();
    }
    return std::nullopt;
}

void SagaJourneyManager::SaveProgress(const LevelProgressSaveData& levelProgress) {
    if (!_isSessionActive) return;
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    SagaJourneyLevelProgressSaveData record;
    // The stamp uses the values recorded for this run, not the service's live ones. If the road
    // changes during play, the record still names the old road and is later recognised as not
    // fitting.
    record.RoadId = _currentRoadId;
    record.StepIndex = _currentStepIndex;
    record.LevelId = _currentLevelId;
    record.LevelProgress = levelProgress;
    dataScope->SaveSagaJourneyLevelProgress(record);
}

void SagaJourneyManager::ClearProgress() {
    if (DataScope* dataScope = GetDataScope()) dataScope->ClearSagaJourneyLevelProgress();
}

void SagaJourneyManager::CompleteStepLevel(int extraWordCount, int durationSeconds) {
    if (!_isSessionActive) return;
    // The result is stored before anything is booked, so it can still be queried after the session
    // has ended; BeginSession clears it.
    _wasLastCompletionStale = _sagaJourneyService != nullptr && _sagaJourneyService->IsRoadStale();
    // A road that went stale during play books nothing: no step, no reward, no analytics.
    if (!_wasLastCompletionStale && _sagaJourneyService != nullptr) {
        _sagaJourneyService->RegisterStepWin(extraWordCount, durationSeconds);
    }
    // Deleting the record goes together with ending the session below: a late SaveProgress is then
    // ignored and cannot bring it back, and a second completion call returns early without booking
    // the win twice.
    ClearProgress();
    ClearLoadedLevel();
    _isStepOverridden = false;
    _isSessionActive = false;
}

void SagaJourneyManager::NotifyNormalLevelWin(const engine::DateTime& levelStartTime) {
    if (_sagaJourneyService == nullptr) return;
    // An exempt level must return before the road is touched, since the next call may move it on.
    if (_sagaJourneyService->IsGraceExempt(levelStartTime)) return;
    _sagaJourneyService->TryAdvanceCommittedRoad();
}

// ---- Refreshes

void SagaJourneyManager::RefreshAfterRemoteConfig() {
    // Only a task that is started and not done blocks a new one; a finished task is simply
    // replaced.
    if (_remoteConfigRefreshTask != nullptr && _remoteConfigRefreshTask->IsStarted() && !_remoteConfigRefreshTask->IsDone()) {
        return;
    }
    _remoteConfigRefreshTask = GetNewTask([this] { return StartupRoutine(); });
    _remoteConfigRefreshTask->Start();
}

void SagaJourneyManager::StartCityVisualsPrefetch() {
    // Repeated calls during a running prefetch are dropped, not queued.
    if (_cityVisualsPrefetchTask != nullptr && _cityVisualsPrefetchTask->IsStarted() && !_cityVisualsPrefetchTask->IsDone()) {
        return;
    }
    _cityVisualsPrefetchTask = GetNewTask([this] { return CityVisualsPrefetchRoutine(); });
    _cityVisualsPrefetchTask->Start();
}

engine::Routine SagaJourneyManager::StartupRoutine() {
    // A missing resources scope also ends the wait, so the routine cannot hang on it; the prefetch
    // then returns at once.
    engine::WaitUntil poolReady([this] {
        const ResourcesScope* resources = GetResourcesScope();
        return resources == nullptr || resources->IsSagaJourneyLevelPoolReady();
    });
    co_await poolReady;
    if (_sagaJourneyService != nullptr) _sagaJourneyService->RefreshActiveRoad();
    // Counted after the road refresh but before the prefetch, so a change in RefreshCount does not
    // mean that the city visuals are ready.
    ++_refreshCount;
    co_await CityVisualsPrefetchRoutine();
}

engine::Routine SagaJourneyManager::CityVisualsPrefetchRoutine() {
    // The active city is loaded (and kept) first, then the next road's bundle goes into the
    // download cache; a postcard id of 0 ends either step at once.
    ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr || _sagaJourneyService == nullptr) co_return;
    co_await resources->LoadSagaJourneyCityDefinitionAsync(_sagaJourneyService->ActivePostcardId(), {});
    co_await resources->PrefetchSagaJourneyCity(_sagaJourneyService->GetNextRoadPostcardId());
}

// ---- Helpers

void SagaJourneyManager::ClearStaleProgress() {
    // Until the configuration is resolved there is no reliable road or step to compare with, and a
    // good record could be deleted.
    if (_sagaJourneyService == nullptr || !_sagaJourneyService->IsConfigurationResolved()) return;
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    const std::optional<SagaJourneyLevelProgressSaveData> record = dataScope->LoadSagaJourneyLevelProgress();
    if (record.has_value() && !FitsCurrentStep(*record)) dataScope->ClearSagaJourneyLevelProgress();
}

void SagaJourneyManager::RecordStepAndRoad() {
    // Without the service the previously recorded step and road stay as they are.
    if (_sagaJourneyService == nullptr) return;
    _currentStepIndex = _sagaJourneyService->CurrentStepIndex();
    _currentRoadId = _sagaJourneyService->ActiveRoadId();
}
