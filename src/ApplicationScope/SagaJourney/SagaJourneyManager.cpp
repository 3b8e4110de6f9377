#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"

#include <fmt/format.h>

#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void SagaJourneyManager::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyManager, VorelManager>().Inject(_sagaJourneyService);
}

void SagaJourneyManager::Initialize() {
    ClearStaleProgress();
    if (_prefetchTask != nullptr) _prefetchTask->Stop();
    _prefetchTask = GetNewTask([this] { return PrefetchRoutine(); });
    _prefetchTask->Start();
}

void SagaJourneyManager::Reset() {
    if (_prefetchTask != nullptr) _prefetchTask->Stop();
    if (_refreshTask != nullptr) _refreshTask->Stop();
    _prefetchTask.reset();
    _refreshTask.reset();
    _currentStepLevelData.reset();
    _isSessionActive = false;
}

void SagaJourneyManager::ClearStaleProgress() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    const auto progress = dataScope->LoadSagaJourneyLevelProgress();
    if (!progress.has_value()) return;
    const bool hasRoad = _sagaJourneyService != nullptr && _sagaJourneyService->ActiveRoad().has_value();
    if (!progress->LevelProgress.has_value() || !hasRoad || progress->RoadId != _sagaJourneyService->ActiveRoad()->RoadId) {
        dataScope->ClearSagaJourneyLevelProgress();
    }
}

engine::Routine SagaJourneyManager::PrefetchRoutine() {
    // City visuals come with the saga city bundles; without a road there is nothing to fetch.
    co_return;
}

engine::Routine SagaJourneyManager::LoadCurrentStepLevel() {
    _currentStepLevelData.reset();
    TavrixLog::ErrorLog(fmt::format("Failed to resolve saga journey level for step index: {0}", _currentStepIndex), TAG);
    co_return;
}

void SagaJourneyManager::RefreshAfterRemoteConfig() {
    if (IsRefreshRunning()) return;
    _refreshTask = GetNewTask([this] { return RefreshRoutine(); });
    _refreshTask->Start();
}

engine::Routine SagaJourneyManager::RefreshRoutine() {
    if (_sagaJourneyService != nullptr) _sagaJourneyService->RefreshActiveRoad();
    ++_refreshCount;
    co_await engine::NextFrame();
}
