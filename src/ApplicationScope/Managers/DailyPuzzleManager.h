#pragma once
#include <optional>

#include "Core/ScopeSystem/VorelManager.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/routine/Routine.h"

class TimeManager;

// The daily puzzle: one level a day. Start-up computes today's date key and drops progress of
// another day; the gameplay opening asks for today's level. Main thread only.
class DailyPuzzleManager final : public VorelManager {
public:
    static constexpr const char* TAG = "DailyPuzzleManager";

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    // Ends in every case; logs what it could not resolve or load.
    engine::Routine LoadTodayLevel();

    // year x 10000 + month x 100 + day of the time system's local date.
    int GetTodayDateKey() const;
    int TodayDateKey() const { return _todayDateKey; }
    bool IsSessionActive() const { return _isSessionActive; }
    const std::optional<LevelData>& CurrentDailyLevelData() const { return _currentDailyLevelData; }
    int CurrentLevelId() const { return _currentLevelId; }

private:
    TimeManager* _timeManager = nullptr;  // injected
    int _todayDateKey = 0;
    bool _isSessionActive = false;
    std::optional<LevelData> _currentDailyLevelData;
    int _currentLevelId = 0;
};
