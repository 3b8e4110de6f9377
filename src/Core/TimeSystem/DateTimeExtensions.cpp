/*
 * Converts between date-times and whole Unix seconds by way of milliseconds.
 */
#include "Core/TimeSystem/DateTimeExtensions.h"

int64_t DateTimeExtensions::GetUnixTime(const engine::DateTime& dateTime) {
    const int64_t milliseconds = engine::UnixMillisecondsFromDateTime(dateTime);
    const int64_t seconds = engine::Clock::FloorDiv(milliseconds, 1000);
    const int64_t rest = milliseconds - seconds * 1000;  // 0..999 whatever the sign
    // 1500 ms is 1 rest 500, odd, so 2; 2500 ms stays 2; -1500 ms floors to -2 rest 500 and stays
    // -2.
    if (rest > 500 || (rest == 500 && (seconds % 2) != 0)) return seconds + 1;
    return seconds;
}

engine::DateTime DateTimeExtensions::GetDateTime(int64_t seconds) { return engine::DateTimeFromUnixSeconds(seconds); }
