#pragma once
#include <cstdint>

#include "engine/loop/Clock.h"

// Fire times of the reminders, in local wall-clock time (debug day offset included). Days are
// added on the calendar, so a reminder keeps its local time across a daylight-saving change.
class NotificationTimeUtility {
public:
    static engine::DateTime GetNow();
    // Today at that time when it is still ahead, else the same time tomorrow.
    static engine::DateTime GetNextDailyOccurrence(int hour, int minute, int second);
    // The next such weekday at that time, strictly after now (a week ahead when today's is past).
    static engine::DateTime GetNextOccurrence(int dayOfWeek, int hour, int minute, int second);
    static engine::DateTime AddDays(const engine::DateTime& dateTime, int days);
    static int64_t ToSeconds(const engine::DateTime& dateTime);  // local seconds since 1970
};
