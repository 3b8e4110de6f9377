/*
 * Runs named countdowns against the local wall clock, writes their remaining time to bound labels,
 * and separately feeds a running value to a material. Initialize starts a task that repeats
 * CheckTimers; a pass moves expired timers out of _timers, calls their callbacks and refreshes the
 * labels of the rest through ShowRemainingTime and FormatTime. Bindings are kept by timer id apart
 * from the timers, so they can be added before their timer and stay after it has run out.
 */
#include "Core/TimeSystem/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/DateTimeExtensions.h"
#include "engine/loop/Time.h"

namespace {

constexpr int64_t MS_PER_SECOND = 1000;
constexpr int64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
constexpr int64_t MS_PER_HOUR = 60 * MS_PER_MINUTE;
constexpr int64_t MS_PER_DAY = 24 * MS_PER_HOUR;
constexpr double SEA_PERIOD = 333.0;

// Until a language is loaded the units are the built-in English ones.
std::string Localize(std::string_view key) {
    if (LocalizationSystem::IsInitialized()) return LocalizationSystem::Localize(key);
    if (key == "id_day_short") return "d";
    if (key == "id_hour_short") return "h";
    if (key == "id_minute_short") return "m";
    if (key == "id_second_short") return "s";
    // A key with no built-in unit comes back unchanged.
    return std::string(key);
}

// The parts of a non-negative span: whole days, then hours 0-23, minutes and seconds 0-59.
struct SpanParts {
    int64_t totalMs;
    int64_t days, hours, minutes, seconds;
    int64_t totalHours;
};

// 93,784,000 ms splits into 1 day, 2 hours, 3 minutes and 4 seconds, with 26 total hours; a
// negative span becomes all zeros.
SpanParts Split(std::chrono::milliseconds span) {
    const int64_t ms = std::max<int64_t>(0, span.count());
    return SpanParts{
        ms, ms / MS_PER_DAY, (ms / MS_PER_HOUR) % 24, (ms / MS_PER_MINUTE) % 60, (ms / MS_PER_SECOND) % 60, ms / MS_PER_HOUR};
}

// " " + ("0" when 9 or less) + value + unit, as the two-unit formats append their second unit.
std::string SecondUnit(int64_t value, std::string_view unitKey) {
    return fmt::format("{0}{1}{2}{3}", TimeManager::TIME_UNIT_SEPARATOR, value <= 9 ? "0" : "", value, Localize(unitKey));
}

// Going through milliseconds carries the shift over month and year ends; MS_PER_DAY is 64-bit, so
// the product is too.
engine::DateTime AddDays(const engine::DateTime& dateTime, int days) {
    return engine::DateTimeFromUnixMilliseconds(engine::UnixMillisecondsFromDateTime(dateTime) + days * MS_PER_DAY);
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------------

void TimeManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _timers.clear();
}

void TimeManager::Initialize() {
    // Set before Start, which runs the routine's first step inside the call: with the flag still
    // false the loop would end at once.
    _isChecking = true;
    // A repeated Initialize replaces the running loop, so two never check side by side.
    if (_checkingTask) _checkingTask->Stop();
    _checkingTask = GetNewTask([this] { return CheckTimersRoutine(); });
    _checkingTask->Start();
}

void TimeManager::Reset() {
    _isChecking = false;
    if (_checkingTask) _checkingTask->Stop();
    _checkingTask.reset();
    _timers.clear();
    _listeners.clear();
}

// ---- time ----------------------------------------------------------------------------------------

int64_t TimeManager::GetTimeStatic() { return DateTimeExtensions::GetUnixTime(GetLocalDateTimeStatic()); }

int64_t TimeManager::GetUtcTime() const {
    return DateTimeExtensions::GetUnixTime(AddDays(engine::Clock::Current().UtcNow(), AddDebugDaysToCurrentDate));
}

engine::DateTime TimeManager::GetLocalDateTimeStatic() {
    return AddDays(engine::Clock::Current().LocalNow(), AddDebugDaysToCurrentDate);
}

bool TimeManager::IsSameShortDate(const engine::DateTime& a, const engine::DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// ---- timers --------------------------------------------------------------------------------------

void TimeManager::AddTimer(TimerData timerData) {
    if (DoesTimerExist(timerData.TimerId)) return;
    // Each timer has its own heap object, so pointers from GetTimerData and the snapshot in
    // CheckTimers survive growth of the vector.
    _timers.push_back(std::make_unique<TimerData>(std::move(timerData)));
}

void TimeManager::RemoveTimer(std::string_view timerId) {
    auto it = std::find_if(_timers.begin(), _timers.end(), [&](const auto& t) { return t->TimerId == timerId; });
    if (it != _timers.end()) _timers.erase(it);
}

bool TimeManager::DoesTimerExist(std::string_view timerId) const { return GetTimerData(timerId) != nullptr; }

TimerData* TimeManager::GetTimerData(std::string_view timerId) const {
    for (const auto& timer : _timers) {
        if (timer->TimerId == timerId) return timer.get();
    }
    return nullptr;
}

void TimeManager::AddTimerListener(const TimerListenerData& timerListenerData) {
    // Creates the list for a new id, even if no such timer exists yet; ShowRemainingTime then
    // writes nothing. An equal binding is not stored twice, but its text is still refreshed.
    auto& bindings = _listeners[timerListenerData.TimerId];
    if (std::find(bindings.begin(), bindings.end(), timerListenerData) == bindings.end()) {
        bindings.push_back(timerListenerData);
    }
    ShowRemainingTime(timerListenerData);
}

void TimeManager::RemoveTimerListener(std::string_view timerId, const ITimerText* timerText) {
    auto it = _listeners.find(std::string(timerId));
    if (it == _listeners.end()) return;
    // Drops each binding of this label under the id, whatever its format or prefix; the emptied
    // list stays in the map.
    std::erase_if(it->second, [&](const TimerListenerData& b) { return b.TimerText == timerText; });
}

void TimeManager::ShowRemainingTime(const TimerListenerData& timerListenerData) const {
    const TimerData* timer = GetTimerData(timerListenerData.TimerId);
    if (timer == nullptr || timerListenerData.TimerText == nullptr) return;
    // Whole-second "now" so the text changes on second boundaries; TotalSeconds rounds up itself.
    const engine::DateTime now = timerListenerData.FormatType == TimeFormatType::TotalSeconds
                                     ? GetLocalDateTime()
                                     : DateTimeExtensions::GetDateTime(GetTime());
    // Negative once the end has passed; the formatters turn that into zero. With the end at 10 s
    // and the clock at 7.6 s, "now" rounds to 8 and Default shows "00:02", while TotalSeconds
    // takes the exact 2.4 s and shows "3s".
    const std::chrono::milliseconds remaining(engine::UnixMillisecondsFromDateTime(timer->EndTime) -
                                              engine::UnixMillisecondsFromDateTime(now));
    timerListenerData.TimerText->SetText(timerListenerData.TimerPrefix + FormatTime(timerListenerData.FormatType, remaining) +
                                         timerListenerData.TimerPostfix);
}

void TimeManager::CheckTimers() {
    // Read once, so the whole pass judges its timers against the same second.
    const int64_t now = GetTime();
    // Callbacks may add or remove timers: walk a snapshot and skip what is gone; timers added
    // meanwhile wait for the next check.
    std::vector<TimerData*> snapshot;
    snapshot.reserve(_timers.size());
    for (const auto& timer : _timers) snapshot.push_back(timer.get());

    std::vector<std::unique_ptr<TimerData>> timeUpList;
    for (auto s = snapshot.rbegin(); s != snapshot.rend(); ++s) {
        // Only addresses are compared: an earlier callback may have removed the timer, so *s must
        // not be dereferenced until it is found here.
        auto it = std::find_if(_timers.begin(), _timers.end(), [&](const auto& t) { return t.get() == *s; });
        if (it == _timers.end()) continue;
        TimerData& timer = **it;
        // Strictly behind: a timer ending at second 100 still shows zero while now is 100 and runs
        // out when now is 101.
        if (DateTimeExtensions::GetUnixTime(timer.EndTime) < now) {
            // Moved out and erased before the callback runs, so the callback can add a timer under
            // the same id. The list keeps the data alive for the event below; "it" is invalid
            // after the erase.
            timeUpList.push_back(std::move(*it));
            _timers.erase(it);
            if (auto onComplete = timeUpList.back()->OnComplete) onComplete();
        } else if (auto bindings = _listeners.find(timer.TimerId); bindings != _listeners.end()) {
            // A copy, so the walk stays valid even if a label's code adds or removes bindings.
            const std::vector<TimerListenerData> current = bindings->second;
            for (const TimerListenerData& binding : current) {
                if (binding.TimerText != nullptr && binding.TimerText->IsActiveInScene()) ShowRemainingTime(binding);
            }
        }
    }
    // Raised after the walk, when the timers that ran out have left _timers and their own
    // callbacks have run.
    for (const auto& timer : timeUpList) OnTimeIsUpAction.Invoke(*timer);
}

engine::Routine TimeManager::CheckTimersRoutine() {
    while (_isChecking) {
        CheckTimers();
        co_await engine::WaitForSecondsRealtime(CHECK_INTERVAL_SECONDS);
    }
}

// ---- formatting ----------------------------------------------------------------------------------

std::string TimeManager::GetFormattedTimeString(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    if (p.days >= 1) {
        return fmt::format("{0:02}{1}{2:02}{3}", p.days, Localize("id_day_short"), p.hours, Localize("id_hour_short"));
    }
    // Below a day the hours equal the total hours: 1 h 5 min 9 s reads "01:05:09", 5 min 9 s reads
    // "05:09".
    std::string text = p.totalHours >= 1 ? fmt::format("{0:02}:", p.hours) : std::string();
    return text + fmt::format("{0:02}:{1:02}", p.minutes, p.seconds);
}

std::string TimeManager::GetFullFormattedTimeString(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    // Days are folded into the hours: 1 day 2 h 3 min 4 s reads "26:03:04".
    return fmt::format("{0:02}:{1:02}:{2:02}", p.totalHours, p.minutes, p.seconds);
}

std::string TimeManager::GetTotalSecondsTimeString(std::chrono::milliseconds span) {
    const int64_t ms = std::max<int64_t>(0, span.count());
    // 1 ms gives 1, 1000 ms gives 1 and 1001 ms gives 2, so zero appears only when no time is
    // left.
    const int64_t seconds = (ms + MS_PER_SECOND - 1) / MS_PER_SECOND;  // rounded up
    return fmt::format("{0}{1}", seconds, Localize("id_second_short"));
}

std::string TimeManager::GetFormattedRewardTimeString(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    // From an hour up the seconds are dropped, and a zero second unit is left out: 2 h 0 min 40 s
    // reads "2h". Below an hour the minutes stay even at zero: 45 s reads "0m 45s".
    if (p.totalHours >= 1) {
        std::string text = fmt::format("{0}{1}", p.totalHours, Localize("id_hour_short"));
        if (p.minutes > 0) text += SecondUnit(p.minutes, "id_minute_short");
        return text;
    }
    std::string text = fmt::format("{0}{1}", p.minutes, Localize("id_minute_short"));
    if (p.seconds > 0) text += SecondUnit(p.seconds, "id_second_short");
    return text;
}

std::string TimeManager::GetFormattedDayHourMinuteTimeString(std::chrono::milliseconds span) {
    const SpanParts p = Split(span);
    if (p.days < 1) return GetFormattedRewardTimeString(span);
    std::string text = fmt::format("{0}{1}", p.days, Localize("id_day_short"));
    // Minutes are dropped from a day up, so 1 day 0 h 50 min reads just "1d".
    if (p.hours > 0) text += SecondUnit(p.hours, "id_hour_short");
    return text;
}

std::string TimeManager::FormatTime(TimeFormatType formatType, std::chrono::milliseconds span) {
    switch (formatType) {
        case TimeFormatType::Full: return GetFullFormattedTimeString(span);
        case TimeFormatType::TotalSeconds: return GetTotalSecondsTimeString(span);
        case TimeFormatType::HourMinute: return GetFormattedRewardTimeString(span);
        case TimeFormatType::DayHourMinute: return GetFormattedDayHourMinuteTimeString(span);
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enum.
        case TimeFormatType::Default: break;
    }
    return GetFormattedTimeString(span);
}

// ---- sea animation -------------------------------------------------------------------------------

void TimeManager::StartSeaTimerTask(MaterialFloatSetter setMaterialFloat) {
    // Must be true before Start, whose first step already tests it; stopping the old task leaves a
    // single writer.
    _isSeaActive = true;
    if (_seaTask) _seaTask->Stop();
    _seaTask = GetNewTask([this, setMaterialFloat] { return SeaTimerRoutine(setMaterialFloat); });
    _seaTask->Start();
}

void TimeManager::StopSeaTimerTask() {
    _isSeaActive = false;
    if (_seaTask) _seaTask->Stop();
    _seaTask.reset();
}

// Takes the setter by value, so the routine's own frame keeps it across the waits. Each start
// counts from 0 again.
engine::Routine TimeManager::SeaTimerRoutine(MaterialFloatSetter setMaterialFloat) {
    double value = 0.0;
    while (_isSeaActive) {
        // Wrapping keeps the value small enough for float to resolve single-frame steps: 332.99 +
        // 0.02 becomes 0.01.
        value = std::fmod(value + engine::Time::DeltaTime(), SEA_PERIOD);
        if (setMaterialFloat) setMaterialFloat("_TimeParameter", static_cast<float>(value));
        co_await engine::NextFrame();
    }
}
