/*
 * Gathers the compile-time values that the reminders are built from: channel data, times of day,
 * notification ids and text keys. Ids are a base plus a weekday or day offset, which keeps the
 * three groups apart and lets a reminder be cancelled later by computing its id again. The text
 * keys sit in parallel arrays, where one index picks the header and the body that belong together.
 */
#pragma once
#include <array>

// The reminder schedule's numbers, ids and text keys.
struct NotificationConstants {
    static constexpr const char* LOG_TAG = "Notification";
    // Registration and every notification sent on Android must use the same id, since Android
    // drops a notification whose channel does not exist.
    static constexpr const char* DEFAULT_CHANNEL_ID = "default_channel";
    static constexpr const char* DEFAULT_CHANNEL_NAME = "Game Notifications";
    static constexpr const char* DEFAULT_CHANNEL_DESCRIPTION = "General game notifications";
    // Hours are on the 24-hour clock, so the evening reminder is at 20:55.
    static constexpr int MORNING_HOUR = 6;
    static constexpr int MORNING_MINUTE = 55;
    static constexpr int MIDDAY_HOUR = 13;
    static constexpr int MIDDAY_MINUTE = 55;
    static constexpr int EVENING_HOUR = 20;
    static constexpr int EVENING_MINUTE = 55;
    static constexpr int EVENING_SCHEDULE_DAY_COUNT = 14;
    // Sets the length of both pool arrays. Valid indexes are 0 to 12, while day offsets run to 13,
    // so an offset cannot serve as a pool index unchanged.
    static constexpr int POOL_SIZE = 13;
    // The bases lie 100 apart. With the ranges in use the ids are 1000 to 1006, 1100 to 1106 and
    // 1200 to 1213, so no two reminders share one.
    static constexpr int MORNING_NOTIFICATION_ID_BASE = 1000;
    static constexpr int MIDDAY_NOTIFICATION_ID_BASE = 1100;
    static constexpr int EVENING_NOTIFICATION_ID_BASE = 1200;
    static constexpr int IOS_WEEKLY_OCCURRENCE_COUNT = 2;

    // Weekday 0 = Sunday .. 6 = Saturday; day offset 0 .. 13.
    static constexpr int GetMorningNotificationId(int dayOfWeek) { return MORNING_NOTIFICATION_ID_BASE + dayOfWeek; }
    // The argument is not range-checked. Weekday 3 gives 1103, but a value of 100 or more would
    // run into the evening ids.
    static constexpr int GetMiddayNotificationId(int dayOfWeek) { return MIDDAY_NOTIFICATION_ID_BASE + dayOfWeek; }
    static constexpr int GetEveningNotificationId(int dayOffset) { return EVENING_NOTIFICATION_ID_BASE + dayOffset; }

    // Sunday comes first to match the weekday numbering; index 3 is Wednesday here and in the
    // three weekday arrays that follow.
    static constexpr std::array<const char*, 7> MorningHeaderKeysByDayOfWeek = {
        "id_notification_sunday_morning_header",   "id_notification_monday_morning_header",
        "id_notification_tuesday_morning_header",  "id_notification_wednesday_morning_header",
        "id_notification_thursday_morning_header", "id_notification_friday_morning_header",
        "id_notification_saturday_morning_header"};
    static constexpr std::array<const char*, 7> MorningBodyKeysByDayOfWeek = {
        "id_notification_sunday_morning",    "id_notification_monday_morning",   "id_notification_tuesday_morning",
        "id_notification_wednesday_morning", "id_notification_thursday_morning", "id_notification_friday_morning",
        "id_notification_saturday_morning"};
    static constexpr std::array<const char*, 7> MiddayHeaderKeysByDayOfWeek = {
        "id_notification_sunday_midday_header",   "id_notification_monday_midday_header",
        "id_notification_tuesday_midday_header",  "id_notification_wednesday_midday_header",
        "id_notification_thursday_midday_header", "id_notification_friday_midday_header",
        "id_notification_saturday_midday_header"};
    static constexpr std::array<const char*, 7> MiddayBodyKeysByDayOfWeek = {
        "id_notification_sunday_midday",    "id_notification_monday_midday",   "id_notification_tuesday_midday",
        "id_notification_wednesday_midday", "id_notification_thursday_midday", "id_notification_friday_midday",
        "id_notification_saturday_midday"};
    // Entry i must belong to entry i of PoolBodyKeys. When adding a text, extend both arrays and
    // POOL_SIZE: too many entries fail to compile, but too few leave null pointers at the end.
    static constexpr std::array<const char*, POOL_SIZE> PoolHeaderKeys = {
        "id_notification_1_header", "id_notification_2_header",  "id_notification_3_header",  "id_notification_4_header",
        "id_notification_5_header", "id_notification_6_header",  "id_notification_7_header",  "id_notification_8_header",
        "id_notification_9_header", "id_notification_10_header", "id_notification_11_header", "id_notification_12_header",
        "id_notification_13_header"};
    static constexpr std::array<const char*, POOL_SIZE> PoolBodyKeys = {
        "id_notification_1",  "id_notification_2",  "id_notification_3", "id_notification_4", "id_notification_5",
        "id_notification_6",  "id_notification_7",  "id_notification_8", "id_notification_9", "id_notification_10",
        "id_notification_11", "id_notification_12", "id_notification_13"};
};
