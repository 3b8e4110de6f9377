#pragma once
#include <cstdint>

#include "engine/loop/Clock.h"

// Date-times <-> whole seconds since 1970-01-01 00:00:00 on the same clock, without any zone
// shift: a local date-time gives local seconds. Every timer and date key rests on this.
class DateTimeExtensions {
public:
    DateTimeExtensions() = delete;

    // Rounded to the nearest second, a half to the even neighbour. 64-bit: no 2038 limit.
    static int64_t GetUnixTime(const engine::DateTime& dateTime);
    static engine::DateTime GetDateTime(int64_t seconds);
};
