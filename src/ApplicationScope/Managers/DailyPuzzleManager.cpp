#include "ApplicationScope/Managers/DailyPuzzleManager.h"

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void DailyPuzzleManager::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyPuzzleManager, VorelManager>().Inject(_timeManager);
}

void DailyPuzzleManager::Initialize() {
    _todayDateKey = GetTodayDateKey();
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    const auto progress = dataScope->LoadDailyLevelProgress();
    if (progress.has_value() && (progress->DateKey != _todayDateKey || !progress->LevelProgress.has_value())) {
        dataScope->ClearDailyLevelProgress();
    }
}

void DailyPuzzleManager::Reset() {
    _isSessionActive = false;
    _currentDailyLevelData.reset();
    _currentLevelId = 0;
}

int DailyPuzzleManager::GetTodayDateKey() const {
    const engine::DateTime today = _timeManager != nullptr ? _timeManager->GetLocalDateTime() : TimeManager::GetLocalDateTimeStatic();
    return today.year * 10000 + today.month * 100 + today.day;
}

engine::Routine DailyPuzzleManager::LoadTodayLevel() {
    _currentDailyLevelData.reset();
    _currentLevelId = 0;
    _todayDateKey = GetTodayDateKey();
    // The daily level list belongs to the level supply, which is not wired in yet.
    TavrixLog::ErrorLog(fmt::format("Failed to resolve daily level for date key: {0}", _todayDateKey), TAG);
    co_return;
}
