#include "ApplicationScope/Services/WeekendEventService.h"

#include <fmt/format.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {
constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr int64_t SECONDS_PER_WEEK = 7 * SECONDS_PER_DAY;
}  // namespace

void WeekendEventService::DeclareMembers(InjectionMembers& members) {
    members.Of<WeekendEventService, VorelService>().Inject(_timeManager);
}

WeekendEventService::Window WeekendEventService::GetLatestWindow(int64_t now, int startDayOfWeek, int startHour,
                                                                 int durationHours) {
    const engine::DateTime date = engine::DateTimeFromUnixSeconds(now);
    const int64_t dayStart = now - (date.hour * 3600 + date.minute * 60 + date.second);
    const int daysBack = ((date.DayOfWeek() - startDayOfWeek) % 7 + 7) % 7;
    int64_t start = dayStart - daysBack * SECONDS_PER_DAY + static_cast<int64_t>(startHour) * 3600;
    if (start > now) start -= SECONDS_PER_WEEK;
    return {start, start + static_cast<int64_t>(durationHours) * 3600};
}

bool WeekendEventService::IsEnabled() const {
    const DataScope* dataScope = GetDataScope();
    return RemoteValues::WeekendEventData.IsActive && dataScope != nullptr &&
           dataScope->GetCurrentLevel() >= RemoteValues::WeekendEventData.FirstLevel;
}

bool WeekendEventService::IsWindowActive() const {
    if (_timeManager == nullptr) return false;
    const auto& data = RemoteValues::WeekendEventData;
    const int64_t now = _timeManager->GetTime();
    return now < GetLatestWindow(now, data.StartDayOfWeek, data.StartHour, data.DurationHours).end;
}

void WeekendEventService::Initialize() {
    if (_timeManager == nullptr) return;
    const auto& data = RemoteValues::WeekendEventData;
    const bool active = IsEnabled() && IsWindowActive();
    if (active) {
        const int64_t now = _timeManager->GetTime();
        const Window window = GetLatestWindow(now, data.StartDayOfWeek, data.StartHour, data.DurationHours);
        _timeManager->RemoveTimer(TIMER_ID);
        _timeManager->AddTimer(TimerData{TIMER_ID, engine::DateTimeFromUnixSeconds(window.end), {}});
    }
    TavrixLog::Log(fmt::format("Weekend event enabled: {0}, window active: {1}", IsEnabled(), active), TAG);
}

void WeekendEventService::Reset() {
    if (_timeManager != nullptr) _timeManager->RemoveTimer(TIMER_ID);
    _isLevelSessionActive = false;
}

void WeekendEventService::SetupForLevel(GameMode mode) {
    _isLevelSessionActive = mode == GameMode::Campaign && IsEnabled() && IsWindowActive();
}
