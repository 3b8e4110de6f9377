#include "ApplicationScope/Services/DailyDashService.h"

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr int64_t SECONDS_PER_DAY = 86400;

int DateKeyOf(int64_t seconds) {
    const engine::DateTime date = engine::DateTimeFromUnixSeconds(seconds);
    return date.year * 10000 + date.month * 100 + date.day;
}
}  // namespace

void DailyDashService::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyDashService, VorelService>().Inject(_timeManager);
}

int64_t DailyDashService::NextMidnight(int64_t now) {
    // The clock counts local wall time as if it were universal, so days start at multiples of 86400.
    const int64_t day = now >= 0 ? now / SECONDS_PER_DAY : (now - SECONDS_PER_DAY + 1) / SECONDS_PER_DAY;
    return (day + 1) * SECONDS_PER_DAY;
}

bool DailyDashService::IsEnabled() const {
    const DataScope* dataScope = GetDataScope();
    return RemoteValues::DailyDashData.IsActive && dataScope != nullptr &&
           dataScope->GetCurrentLevel() >= RemoteValues::DailyDashData.FirstLevel;
}

void DailyDashService::Initialize() {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || _timeManager == nullptr) return;
    const int64_t now = _timeManager->GetTime();
    const int today = DateKeyOf(now);
    if (dataScope->GetPlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_DATE_KEY) != today) {
        // A new day starts a new dash; yesterday's unclaimed state does not carry over.
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_DATE_KEY, today);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::DAILY_DASH_STATE_KEY, 0);
    }
    if (IsEnabled()) {
        _timeManager->RemoveTimer(TIMER_ID);
        _timeManager->AddTimer(TimerData{TIMER_ID, engine::DateTimeFromUnixSeconds(NextMidnight(now)), {}});
    }
    TavrixLog::Log(fmt::format("Daily dash enabled: {0}, day: {1}", IsEnabled(), today), TAG);
}

void DailyDashService::Reset() {
    if (_timeManager != nullptr) _timeManager->RemoveTimer(TIMER_ID);
    _isLevelSessionActive = false;
    _isLevelWon = false;
}

void DailyDashService::SetupForLevel(GameMode mode) {
    _isLevelSessionActive = mode == GameMode::Campaign && IsEnabled();
    _isLevelWon = false;
}
