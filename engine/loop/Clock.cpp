/*
 * Converts between civil dates and milliseconds since 1970, and supplies the wall clock behind
 * Clock::Current(). Local time is the UTC reading plus the offset the same clock reports for that
 * instant, so a subclass supplies just those two values. The system clock asks the operating
 * system, while the manual one answers from atomics that its setters change.
 */
#include "engine/loop/Clock.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace engine {
namespace {

// Howard Hinnant's days-from-civil algorithms.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    // Subtracting 146096 first makes the truncating division round down for negative days, so doe
    // stays within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

SystemClock& SystemInstance() {
    static SystemClock clock;
    return clock;
}

std::atomic<Clock*> g_current{nullptr};

constexpr int64_t NO_CHANGE = std::numeric_limits<int64_t>::max();

}  // namespace

int DateTime::DayOfWeek() const {
    const int64_t days = DaysFromCivil(year, month, day);
    // Day 0 was a Thursday, hence the 4. Before 1970 the remainder can be negative: day -5 gives
    // -1, which wraps to 6, Saturday.
    int64_t w = (days + 4) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

DateTime DateTimeFromUnixMilliseconds(int64_t milliseconds) {
    // Rounding down keeps rem non-negative before 1970: -1 ms is day -1 with rem 86399999, which
    // reads 1969-12-31 23:59:59.999.
    const int64_t days = Clock::FloorDiv(milliseconds, 86400000);
    int64_t rem = milliseconds - days * 86400000;
    DateTime dt;
    int64_t y;
    CivilFromDays(days, y, dt.month, dt.day);
    dt.year = static_cast<int>(y);
    dt.hour = static_cast<int>(rem / 3600000);
    rem %= 3600000;
    dt.minute = static_cast<int>(rem / 60000);
    rem %= 60000;
    dt.second = static_cast<int>(rem / 1000);
    dt.millisecond = static_cast<int>(rem % 1000);
    return dt;
}

int64_t UnixMillisecondsFromDateTime(const DateTime& dt) {
    const int64_t days = DaysFromCivil(dt.year, dt.month, dt.day);
    return days * 86400000 + int64_t{dt.hour} * 3600000 + int64_t{dt.minute} * 60000 + int64_t{dt.second} * 1000 + dt.millisecond;
}

int64_t Clock::LocalNowMilliseconds() const {
    const int64_t utc = UtcNowMilliseconds();
    return utc + UtcOffsetSecondsAt(FloorDiv(utc, 1000)) * 1000;
}

Clock& Clock::Current() {
    Clock* c = g_current.load();
    return c != nullptr ? *c : SystemInstance();
}

void Clock::SetCurrent(Clock* clock) { g_current.store(clock); }

int64_t SystemClock::UtcNowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcOffsetSecondsAt(int64_t utcSeconds) const {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // If the conversion fails the offset is 0, so local time then equals UTC.
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

ManualClock::ManualClock(int64_t utcMilliseconds, int64_t utcOffsetSeconds)
    : _utcMs(utcMilliseconds), _offsetBefore(utcOffsetSeconds), _changeAt(NO_CHANGE), _offsetAfter(utcOffsetSeconds) {}

int64_t ManualClock::UtcOffsetSecondsAt(int64_t utcSeconds) const {
    // The new offset applies from the change instant itself.
    return utcSeconds >= _changeAt.load() ? _offsetAfter.load() : _offsetBefore.load();
}

void ManualClock::SetLocal(const DateTime& local) {
    const int64_t localMs = UnixMillisecondsFromDateTime(local);
    int64_t utc = localMs - _offsetBefore.load() * 1000;
    // The first guess uses the old offset and is redone when it lands at or past the change. With
    // offsets 3600 and 7200 and a change at 10000 s, local 20000 s first gives 16400, then 12800.
    // A local time that occurs twice resolves to the earlier instant.
    if (FloorDiv(utc, 1000) >= _changeAt.load()) utc = localMs - _offsetAfter.load() * 1000;
    _utcMs.store(utc);
}

void ManualClock::SetUtcOffsetSeconds(int64_t offset) {
    _offsetBefore.store(offset);
    _offsetAfter.store(offset);
    _changeAt.store(NO_CHANGE);
}

void ManualClock::SetOffsetChange(int64_t changeAtUtcSeconds, int64_t offsetAfterSeconds) {
    // The offset is stored before the instant, so a reader that sees the new instant also finds
    // its offset.
    _offsetAfter.store(offsetAfterSeconds);
    _changeAt.store(changeAtUtcSeconds);
}

}  // namespace engine
