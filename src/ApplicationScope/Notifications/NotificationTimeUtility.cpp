/*
 * Works out fire times by setting a time of day on the current local date, then moving whole days
 * ahead until the result lies after now.
 */
#include "ApplicationScope/Notifications/NotificationTimeUtility.h"

#include "Core/TimeSystem/TimeManager.h"

engine::DateTime NotificationTimeUtility::GetNow() { return TimeManager::GetLocalDateTimeStatic(); }

int64_t NotificationTimeUtility::ToSeconds(const engine::DateTime& dateTime) {
    // Integer division drops the milliseconds, so 1999 becomes 1.
    return engine::UnixMillisecondsFromDateTime(dateTime) / 1000;
}

engine::DateTime NotificationTimeUtility::AddDays(const engine::DateTime& dateTime, int days) {
    // The count is widened before multiplying, because 25 days in milliseconds already exceed a
    // 32-bit int.
    return engine::DateTimeFromUnixMilliseconds(engine::UnixMillisecondsFromDateTime(dateTime) + int64_t{days} * 86'400'000);
}

namespace {
engine::DateTime TodayAt(const engine::DateTime& now, int hour, int minute, int second) {
    engine::DateTime at = now;
    at.hour = hour;
    at.minute = minute;
    at.second = second;
    at.millisecond = 0;
    return at;
}
}  // namespace

engine::DateTime NotificationTimeUtility::GetNextDailyOccurrence(int hour, int minute, int second) {
    const engine::DateTime now = GetNow();
    const engine::DateTime today = TodayAt(now, hour, minute, second);
    return engine::UnixMillisecondsFromDateTime(today) > engine::UnixMillisecondsFromDateTime(now) ? today : AddDays(today, 1);
}

engine::DateTime NotificationTimeUtility::GetNextOccurrence(int dayOfWeek, int hour, int minute, int second) {
    const engine::DateTime now = GetNow();
    // In C++ the remainder can be negative, hence the added 7. From Thursday (4) to Sunday (0): -4
    // becomes 3 days ahead.
    const int daysAhead = ((dayOfWeek - now.DayOfWeek()) % 7 + 7) % 7;
    engine::DateTime next = AddDays(TodayAt(now, hour, minute, second), daysAhead);
    // Only a zero-day step can land at or before now.
    if (engine::UnixMillisecondsFromDateTime(next) <= engine::UnixMillisecondsFromDateTime(now)) next = AddDays(next, 7);
    return next;
}
