#pragma once
#include <cstdint>

#include "ApplicationScope/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"

class TimeManager;

// The daily dash: a day's target of won campaign levels. At start-up it moves the dash to today
// and runs its timer to the next local midnight. Main thread only.
class DailyDashService final : public VorelService {
public:
    static constexpr const char* TIMER_ID = "daily_dash_timer";
    static constexpr const char* TAG = "DailyDash";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    bool IsEnabled() const;
    void SetupForLevel(GameMode mode);
    void EndLevelSession() { _isLevelSessionActive = false; }

    // Seconds on the time manager's clock of the next local midnight after `now`.
    static int64_t NextMidnight(int64_t now);

private:
    TimeManager* _timeManager = nullptr;  // injected
    bool _isLevelSessionActive = false;
    bool _isLevelWon = false;
};
