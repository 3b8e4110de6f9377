#pragma once
#include <cstdint>
#include <optional>

#include "ApplicationScope/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"

class TimeManager;

// The weekend event's window and its level sessions. At start-up, while the window is open,
// the event timer runs to the window's end. Main thread only.
class WeekendEventService final : public VorelService {
public:
    static constexpr const char* TIMER_ID = "weekend_event_timer";
    static constexpr const char* TAG = "WeekendEvent";

    struct Window {
        int64_t start = 0;  // seconds on the time manager's clock
        int64_t end = 0;
    };

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    bool IsEnabled() const;
    // The window that started last at or before now, from the remote start day, hour and length.
    static Window GetLatestWindow(int64_t now, int startDayOfWeek, int startHour, int durationHours);
    bool IsWindowActive() const;
    bool IsCollectingActive() const { return _isLevelSessionActive; }
    void SetupForLevel(GameMode mode);
    void EndLevelSession() { _isLevelSessionActive = false; }

private:
    TimeManager* _timeManager = nullptr;  // injected
    bool _isLevelSessionActive = false;
};
