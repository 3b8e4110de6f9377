#include "ApplicationScope/SagaJourney/SagaJourneyService.h"

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Log/TavrixLog.h"

void SagaJourneyService::DeclareMembers(InjectionMembers& members) {
    members.Of<SagaJourneyService, VorelService>().Inject(_timeManager);
}

void SagaJourneyService::Initialize() { RefreshActiveRoad(); }

void SagaJourneyService::Reset() {
    if (_timeManager != nullptr) _timeManager->RemoveTimer(TIMER_ID);
    _activeRoad.reset();
}

void SagaJourneyService::RefreshActiveRoad() { _activeRoad = LoadRoadSnapshot(); }

void SagaJourneyService::SaveRoadSnapshot(const SagaJourneyRoadSnapshotSaveData& snapshot) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    RecordJson json;
    to_json(json, snapshot);
    dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, json.dump());
}

std::optional<SagaJourneyRoadSnapshotSaveData> SagaJourneyService::LoadRoadSnapshot() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return std::nullopt;
    const std::string text = dataScope->GetPlayerConfigString(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY);
    if (text.empty()) return std::nullopt;
    SagaJourneyRoadSnapshotSaveData snapshot;
    try {
        from_json(RecordJson::parse(text), snapshot);
    } catch (const std::exception& e) {
        TavrixLog::ErrorLog(fmt::format("Saga journey road snapshot could not be read: {0}", e.what()), TAG);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
        return std::nullopt;
    }
    if (snapshot.RoadId == 0 || snapshot.StepCount <= 0) {
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_ROAD_SNAPSHOT_KEY, "");
        return std::nullopt;
    }
    return snapshot;
}
