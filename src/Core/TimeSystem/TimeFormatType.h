#pragma once
#include <cstdint>

// How a countdown text writes the remaining time.
enum class TimeFormatType : int32_t {
    Default = 0,        // "01d02h" from a day up, else "[hh:]mm:ss"
    Full = 1,           // "hh:mm:ss" with total hours
    TotalSeconds = 2,   // "75s", rounded up
    HourMinute = 3,     // "26h 03m", under an hour "4m 05s"
    DayHourMinute = 4,  // "1d 02h", under a day as HourMinute
};
