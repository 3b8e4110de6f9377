#pragma once
#include <string>

// One weekly reminder: a weekday (0 = Sunday), a local time, its texts and id.
struct WeeklyNotificationSchedule {
    int DayOfWeek = 0;
    int Hour = 0;
    int Minute = 0;
    std::string Title;
    std::string Body;
    int NotificationId = 0;
};
