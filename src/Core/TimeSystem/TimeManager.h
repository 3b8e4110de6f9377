#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/TimeSystem/ITimerText.h"
#include "Core/TimeSystem/TimeFormatType.h"
#include "Core/TimeSystem/TimerData.h"
#include "Core/TimeSystem/TimerListenerData.h"
#include "engine/core/Event.h"
#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"

// The game's clock and its named countdowns. Time is the device's local wall clock shifted by
// the debug days, counted as whole seconds since 1970 as if it were universal time. Timers are
// checked once at Initialize and then every 0.25 s of real time. Main thread only.
class TimeManager final : public VorelManager {
public:
    static inline int AddDebugDaysToCurrentDate = 0;  // set only by the debug options
    static constexpr engine::DateTime BeginTime{};    // 1970-01-01 00:00:00
    static constexpr const char* TIME_UNIT_SEPARATOR = " ";
    static constexpr double CHECK_INTERVAL_SECONDS = 0.25;

    // Unit texts ("id_day_short", "id_hour_short", "id_minute_short", "id_second_short") come
    // from the localisation; until a language is loaded they read "d", "h", "m" and "s".

    // ---- lifecycle ----
    void CreateMembers(BaseScope& scope) override;
    void Initialize() override;  // starts the checking loop
    void Reset() override;       // stops it and forgets every timer and binding without calling back

    // ---- time ----
    int64_t GetTime() const { return GetTimeStatic(); }
    static int64_t GetTimeStatic();  // local seconds since 1970 plus debug days, rounded half to even
    int64_t GetUtcTime() const;      // the same from the universal clock
    engine::DateTime GetLocalDateTime() const { return GetLocalDateTimeStatic(); }
    static engine::DateTime GetLocalDateTimeStatic();
    static bool IsSameShortDate(const engine::DateTime& a, const engine::DateTime& b);

    // ---- timers ----
    void AddTimer(TimerData timerData);          // ignored when the id is in use
    void RemoveTimer(std::string_view timerId);  // without calling back
    bool DoesTimerExist(std::string_view timerId) const;
    TimerData* GetTimerData(std::string_view timerId) const;  // valid until the timer is removed

    void AddTimerListener(const TimerListenerData& timerListenerData);  // shows the time at once
    void RemoveTimerListener(std::string_view timerId, const ITimerText* timerText);
    void ShowRemainingTime(const TimerListenerData& timerListenerData) const;

    // One check: runs out every timer whose end second is behind GetTime() (last added first),
    // then refreshes the active labels of the others. The loop calls it; tests may too.
    void CheckTimers();

    // ---- formatting ----
    // Negative spans are written as zero: a countdown never shows a time past its end.
    static std::string GetFormattedTimeString(std::chrono::milliseconds span);               // Default
    static std::string GetFullFormattedTimeString(std::chrono::milliseconds span);           // Full
    static std::string GetTotalSecondsTimeString(std::chrono::milliseconds span);            // TotalSeconds
    static std::string GetFormattedRewardTimeString(std::chrono::milliseconds span);         // HourMinute
    static std::string GetFormattedDayHourMinuteTimeString(std::chrono::milliseconds span);  // DayHourMinute
    static std::string FormatTime(TimeFormatType formatType, std::chrono::milliseconds span);

    // ---- sea animation ----
    // Once a frame adds the game-time step to a value kept modulo 333 and writes it through
    // setMaterialFloat("_TimeParameter", value).
    using MaterialFloatSetter = std::function<void(std::string_view property, float value)>;
    void StartSeaTimerTask(MaterialFloatSetter setMaterialFloat);
    void StopSeaTimerTask();

    // ---- events ----
    engine::Event<const TimerData&> OnTimeIsUpAction;  // after the timer's own OnComplete

private:
    engine::Routine CheckTimersRoutine();
    engine::Routine SeaTimerRoutine(MaterialFloatSetter setMaterialFloat);

    std::vector<std::unique_ptr<TimerData>> _timers;  // in the order of adding
    std::unordered_map<std::string, std::vector<TimerListenerData>> _listeners;
    bool _isChecking = false;
    std::shared_ptr<VorelTask> _checkingTask;
    bool _isSeaActive = false;
    std::shared_ptr<VorelTask> _seaTask;
};
