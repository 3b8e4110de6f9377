#pragma once
#include <cstdint>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/core/Event.h"

class TimeManager;
struct TimerData;

// Lives: up to five, one more every 30 minutes, and unlimited periods. Regeneration is counted
// on the time manager's clock in 64-bit seconds, so time spent away is made up at start-up.
// Must start after the time manager. Main thread only.
class LifeManager final : public VorelManager {
public:
    static constexpr int MAX_LIFE_COUNT = 5;
    static constexpr int64_t LIFE_REGEN_SECONDS = 1800;
    static constexpr const char* LIFE_TIMER_KEY = "LifeManagerKey";
    static constexpr const char* UNLIMITED_LIFE_TIMER_KEY = "LifeManagerUnlimitedKey";
    static constexpr const char* TAG = "LifeManager";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    int GetLifeCount() const;
    int64_t GetNextLifeRegenTime() const;  // seconds; 0 when none is pending
    bool HasUnlimitedLives() const;

    engine::Event<int> OnLifeCountChanged;

private:
    // Adds the lives due by now and moves the next regeneration on; at five lives none is pending.
    void Regenerate(int64_t now);
    void StartTimers();
    void OnTimeIsUp(const TimerData& timer);

    TimeManager* _timeManager = nullptr;  // injected
    engine::Event<const TimerData&>::Connection _timeUpConnection;
};
