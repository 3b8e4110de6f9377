#pragma once
#include <cstdint>
#include <string_view>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/core/Event.h"

class TimeManager;
struct TimerData;

// Lives: up to five, one more every 30 minutes, time away included, and periods of unlimited
// lives. Nothing in the game spends or shows them yet: the stock only climbs in the background.
//
// The next regeneration time is kept in the time manager's local seconds. Elapsed time is
// counted on the universal clock, so a daylight-saving change neither grants an hour of lives
// nor holds them back, and a clock set back never leaves the next life more than one period
// away. Must start after the time manager. Main thread only.
class LifeManager final : public VorelManager {
public:
    static constexpr int MAX_LIFE_COUNT = 5;
    static constexpr int64_t LIFE_REGEN_SECONDS = 1800;
    static constexpr const char* LIFE_MANAGER_REGEN_TIME_DATA_KEY = "LifeManagerKey";
    static constexpr const char* LIFE_MANAGER_UNLIMITED_TIME_DATA_KEY = "LifeManagerUnlimitedKey";
    static constexpr const char* TAG = "LifeManager";
    static constexpr const char* PROGRESS_SOURCE = "progress";
    static constexpr const char* REGEN_SOURCE = "regen";
    static constexpr const char* REFILL_LIVES_SOURCE = "refill_lives";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;  // the regeneration timer stays with the time manager

    // ---- queries ----
    int CurrentLife() const;
    bool IsUnlimitedLifeActive() const;
    bool CanSpendLife() const;
    bool IsLifeFull() const;
    int64_t GetNextLifeRegenTime() const;  // local seconds; 0 when never set

    // ---- operations ----
    // A negative amount spends; clamped to what the stock can take or give.
    void IncreaseCurrentLife(std::string_view source, int amount);
    void RefillLives();
    void StartLifeTimer();
    void SetNextLifeRegenTime(int64_t regenTime);

private:
    bool ShouldHandleIdle() const;  // lives below five and the stored time passed
    void HandleIdleRegen();
    void StartRegenTimer();
    void StartUnlimitedTimer();
    void HandleTimesUp(const TimerData& timerData);
    // A stored time the clock has passed by going back: the next life is due a period from now.
    void RepairScheduleAfterClockSetBack(int64_t now);
    int64_t UtcOffsetNow() const;
    int64_t NextLifeRegenUtcTime() const;  // the stored time on the universal clock

    TimeManager* _timeManager = nullptr;  // injected
    engine::Event<const TimerData&>::Connection _timeUpConnection;
};
