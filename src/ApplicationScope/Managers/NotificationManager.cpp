/*
 * Schedules the player's reminders through a platform service: a morning and a midday one for each
 * weekday, repeated weekly, and a run of single evening ones whose texts rotate through a pool. A
 * granted permission starts a task that waits for localization and then calls
 * ScheduleAllNotifications, which replaces what was scheduled before. The pool position lives in
 * the player config together with a list of pending evenings. On the next scheduling, that list
 * shows which evenings have passed, and the rotation goes on from there. Where no service was
 * created, the scheduling and cancelling calls do not reach a platform.
 */
#include "ApplicationScope/Managers/NotificationManager.h"

#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "ApplicationScope/Notifications/AndroidNotificationService.h"
#include "ApplicationScope/Notifications/IOSNotificationService.h"
#include "ApplicationScope/Notifications/NotificationConstants.h"
#include "ApplicationScope/Notifications/NotificationTimeUtility.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"

namespace {
using C = NotificationConstants;
// Indexed by DayOfWeek, where 0 is Sunday, the same numbering the weekly schedules use.
constexpr const char* WEEKDAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

double RealTime() { return engine::Time::RealtimeSinceStartup(); }

std::string TimeText(const engine::DateTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// The whole text has to be one number: an empty text, trailing characters as in "12a", or a value
// too large for 64 bits gives nullopt.
std::optional<int64_t> ParseInteger(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Writes one code point as one to four bytes: the lead byte carries the top bits and each
// following byte six more. For example 0xE9 is below 0x800, so it becomes 0xC3 (0xC0 | 3) and 0xA9
// (0x80 | 0x29).
void AppendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// All characters must be hex digits; "00g1" stops at the g and gives nullopt, which makes Unescape
// keep the text as it is written.
std::optional<uint32_t> ParseHex(std::string_view digits) {
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}
}  // namespace

// ---- lifecycle ----

void NotificationManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    CreatePlatformService();
}

// In the editors, and on platforms other than Android and iOS, the service stays null. The methods
// that use it check for that, so a new one has to do the same.
void NotificationManager::CreatePlatformService() {
    if (DefineSymbolUtility::IsEditor() || DefineSymbolUtility::IsLevelEditor()) {
        TavrixLog::Log(fmt::format("Platform service is not created in the editor. {0}", RealTime()), C::LOG_TAG);
        return;
    }
    if (DefineSymbolUtility::IsAndroid()) {
        _notificationService = std::make_unique<AndroidNotificationService>();
        _notificationService->Initialize(this);
        TavrixLog::Log(fmt::format("Android notification service created. {0}", RealTime()), C::LOG_TAG);
    } else if (DefineSymbolUtility::IsIOS()) {
        _notificationService = std::make_unique<IOSNotificationService>();
        _notificationService->Initialize(this);
        TavrixLog::Log(fmt::format("iOS notification service created. {0}", RealTime()), C::LOG_TAG);
    }
}

void NotificationManager::Reset() {
    VorelManager::Reset();
    // Stops pending work before the list is emptied. Only the list in memory is cleared here; this
    // method makes no call to cancel reminders the platform already holds.
    StopAllRoutines();
    if (_scheduleTask != nullptr) _scheduleTask->Stop();
    _scheduleTask.reset();
    _weeklySchedules.clear();
}

// ---- permission and the schedule ----

void NotificationManager::CheckPermissionAndInitializeNotifications(std::function<void(bool granted)> onComplete) {
    TavrixLog::Log(fmt::format("Permission check requested. {0}", RealTime()), C::LOG_TAG);
    if (_notificationService == nullptr) {
        TavrixLog::WarningLog(fmt::format("This platform has no notification service, permission check skipped. {0}", RealTime()),
                              C::LOG_TAG);
        // With no service the caller still gets its answer, at once and as a refusal, so start-up
        // code waiting on it can go on.
        if (onComplete) onComplete(false);
        return;
    }
    // The answer can arrive after this manager is gone. The weak reference then ends the callback
    // early, and onComplete is not called either.
    engine::WeakRef<NotificationManager> self(this);
    _notificationService->RequestPermission([self, onComplete = std::move(onComplete)](bool granted) {
        NotificationManager* manager = self.Get();
        if (manager == nullptr) return;
        TavrixLog::Log(fmt::format("Permission result: {0}. {1}", TavrixLog::BoolText(granted), RealTime()), C::LOG_TAG);
        if (granted) {
            // A second grant replaces a task that may still be waiting, so the week is not
            // scheduled twice over.
            if (manager->_scheduleTask != nullptr) manager->_scheduleTask->Stop();
            manager->_scheduleTask =
                manager->GetNewTask([manager] { return manager->ScheduleRemindersWhenLocalizationIsReady(); });
            manager->_scheduleTask->Start();
        } else {
            TavrixLog::WarningLog("Permission not granted, no reminder scheduled. It will be requested again on the next launch.",
                                  C::LOG_TAG);
        }
        // Runs as soon as the task has been started; it does not mean that the reminders are
        // already scheduled.
        if (onComplete) onComplete(granted);
    });
}

engine::Routine NotificationManager::ScheduleRemindersWhenLocalizationIsReady() {
    // The texts are fixed at the moment of scheduling, so scheduling before localization is ready
    // would hand over unlocalised ones.
    if (!LocalizationSystem::IsInitialized()) {
        TavrixLog::Log("Waiting for localization before scheduling reminders.", C::LOG_TAG);
        co_await engine::WaitUntil([] { return LocalizationSystem::IsInitialized(); });
    }
    // Past the frames a launch is busiest in (the first level's start and fade): the week's
    // reminders are localised and handed over at once, and what was scheduled before stays
    // until they replace it.
    co_await engine::WaitFrames(SCHEDULE_DELAY_FRAMES);
    ScheduleAllNotifications();
}

void NotificationManager::ScheduleAllNotifications() {
    if (_notificationService == nullptr) return;
    // The order matters. Reconciling reads the pending list of the previous scheduling, which
    // ScheduleEveningNotifications overwrites below. Cancelling also empties _weeklySchedules, so
    // the loops build the week from nothing; otherwise a second run would add the same 14 entries
    // again.
    ReconcileEveningPool();
    CancelAllNotifications();
    for (int day = 0; day < 7; ++day) {
        _weeklySchedules.push_back({day, C::MORNING_HOUR, C::MORNING_MINUTE,
                                    LocalizeAndUnescape(C::MorningHeaderKeysByDayOfWeek[day]),
                                    LocalizeAndUnescape(C::MorningBodyKeysByDayOfWeek[day]), C::GetMorningNotificationId(day)});
    }
    for (int day = 0; day < 7; ++day) {
        _weeklySchedules.push_back({day, C::MIDDAY_HOUR, C::MIDDAY_MINUTE,
                                    LocalizeAndUnescape(C::MiddayHeaderKeysByDayOfWeek[day]),
                                    LocalizeAndUnescape(C::MiddayBodyKeysByDayOfWeek[day]), C::GetMiddayNotificationId(day)});
    }
    RegisterWeeklySchedules();
    ScheduleEveningNotifications();
}

void NotificationManager::RegisterWeeklySchedules() {
    if (_notificationService == nullptr) return;
    for (const WeeklyNotificationSchedule& schedule : _weeklySchedules) {
        // The id is cancelled first, so that registering the same list again replaces a reminder
        // instead of adding to it.
        _notificationService->CancelNotification(schedule.NotificationId);
        _notificationService->ScheduleWeeklyNotification(schedule.DayOfWeek, schedule.Hour, schedule.Minute, schedule.Title,
                                                         schedule.Body, schedule.NotificationId);
        // Worked out for the log line only; the service receives the weekday and the time.
        const engine::DateTime next =
            NotificationTimeUtility::GetNextOccurrence(schedule.DayOfWeek, schedule.Hour, schedule.Minute, 0);
        TavrixLog::Log(fmt::format("Weekly notification scheduled. Id: {0} Day: {1} Hour: {2} NextFireTime: {3}",
                                   schedule.NotificationId, WEEKDAY_NAMES[schedule.DayOfWeek % 7], schedule.Hour, TimeText(next)),
                       C::LOG_TAG);
    }
}

// Evenings are single reminders, one per day from the next evening on, each with the next text of
// the pool. The position reached here is not stored: ReconcileEveningPool moves the stored one
// only past evenings whose time has come. Scheduling again before any has fired therefore starts
// from the same text.
void NotificationManager::ScheduleEveningNotifications() {
    DataScope* data = GetDataScope();
    const engine::DateTime first = NotificationTimeUtility::GetNextDailyOccurrence(C::EVENING_HOUR, C::EVENING_MINUTE, 0);
    int index = data != nullptr ? data->GetPlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_POOL_NEXT_INDEX_KEY) : 0;
    // A damaged store must not index outside the pool.
    index = ((index % C::POOL_SIZE) + C::POOL_SIZE) % C::POOL_SIZE;
    std::string pending;
    for (int day = 0; day < C::EVENING_SCHEDULE_DAY_COUNT; ++day) {
        const engine::DateTime fireTime = NotificationTimeUtility::AddDays(first, day);
        ScheduleNotificationAt(fireTime, LocalizeAndUnescape(C::PoolHeaderKeys[index]),
                               LocalizeAndUnescape(C::PoolBodyKeys[index]), C::GetEveningNotificationId(day));
        if (!pending.empty()) pending += ',';
        // Each item is "seconds:number", with the number counted from 1 while index counts from 0.
        // ReconcileEveningPool reads this format and has to change with it.
        pending += fmt::format("{0}:{1}", NotificationTimeUtility::ToSeconds(fireTime), index + 1);
        index = (index + 1) % C::POOL_SIZE;
    }
    if (data != nullptr) data->UpdatePlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_PENDING_EVENINGS_KEY, pending);
    TavrixLog::Log(fmt::format("Evening notifications scheduled. Count: {0} FirstFireTime: {1}", C::EVENING_SCHEDULE_DAY_COUNT,
                               TimeText(first)),
                   C::LOG_TAG);
}

// Finds the latest pending evening whose time has passed and continues the pool after it. With
// "100:4,200:5,300:6" and a current time of 250, the last one passed is 200:5. Number 5 is index
// 4, so storing 5 selects the following text, number 6, in a pool of more than five; the last
// number wraps to index 0.
void NotificationManager::ReconcileEveningPool() {
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    const int64_t now = NotificationTimeUtility::ToSeconds(NotificationTimeUtility::GetNow());
    const std::string pending = data->GetPlayerConfigString(PlayerConfigKeyConstants::NOTIFICATION_PENDING_EVENINGS_KEY);
    std::optional<std::pair<int64_t, int64_t>> latestShown;
    std::string_view rest = pending;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        // The rest is advanced before the item is checked, so that each continue below moves on to
        // the next item and the loop ends.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const size_t colon = item.find(':');
        // An item without exactly one colon is skipped, and the readable ones around it still
        // count.
        if (colon == std::string_view::npos || item.find(':', colon + 1) != std::string_view::npos) continue;
        const auto fireTime = ParseInteger(item.substr(0, colon));
        const auto poolNumber = ParseInteger(item.substr(colon + 1));
        // Evenings still to come have not used up their text, and numbers below 1 are not ones
        // that scheduling writes.
        if (!fireTime || !poolNumber || *fireTime > now || *poolNumber <= 0) continue;
        // Compares times instead of relying on the order of the list; between equal times the
        // later item wins.
        if (!latestShown || *fireTime >= latestShown->first) latestShown = {{*fireTime, *poolNumber}};
    }
    // If no evening has passed, the stored position stays, and the next scheduling offers the same
    // texts again.
    if (latestShown) {
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_POOL_NEXT_INDEX_KEY,
                                 static_cast<int>(latestShown->second % C::POOL_SIZE));
    }
    // Emptied once evaluated, so that the same evenings cannot move the position a second time.
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_PENDING_EVENINGS_KEY, "");
}

// Returns the pool number, counted from 1, and stores the position after it: a stored 2 returns 3
// and leaves 3, or 0 if the pool has just three texts. Without a data scope the answer is 1 and
// nothing advances.
int NotificationManager::TakeNextPoolIndex() {
    DataScope* data = GetDataScope();
    if (data == nullptr) return 1;
    int index = data->GetPlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_POOL_NEXT_INDEX_KEY);
    index = ((index % C::POOL_SIZE) + C::POOL_SIZE) % C::POOL_SIZE;
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::NOTIFICATION_POOL_NEXT_INDEX_KEY, (index + 1) % C::POOL_SIZE);
    return index + 1;
}

// ---- single operations ----

void NotificationManager::ScheduleWeeklyNotification(const WeeklyNotificationSchedule& schedule) {
    // The notification id is the key: a schedule with a known id overwrites the old entry in
    // place, a new id is appended. Afterwards the whole list is registered again, not just this
    // entry.
    bool replaced = false;
    for (WeeklyNotificationSchedule& existing : _weeklySchedules) {
        if (existing.NotificationId != schedule.NotificationId) continue;
        existing = schedule;
        replaced = true;
    }
    if (!replaced) _weeklySchedules.push_back(schedule);
    RegisterWeeklySchedules();
}

void NotificationManager::ScheduleNotificationAt(const engine::DateTime& fireTime, const std::string& title,
                                                 const std::string& body, int notificationId) {
    if (_notificationService != nullptr) _notificationService->ScheduleAt(fireTime, title, body, notificationId);
}

void NotificationManager::CancelNotification(int notificationId) {
    if (_notificationService != nullptr) _notificationService->CancelNotification(notificationId);
}

void NotificationManager::CancelAllNotifications() {
    if (_notificationService != nullptr) _notificationService->CancelAllNotifications();
    // Cleared even without a service, so the list does not keep schedules that were called off.
    _weeklySchedules.clear();
}

// ---- texts ----

std::string NotificationManager::LocalizeAndUnescape(std::string_view key) { return Unescape(LocalizationSystem::Localize(key)); }

// Turns escape sequences written out in localised texts into the characters they stand for, in one
// pass. A backslash at the very end has nothing to escape and is kept.
std::string NotificationManager::Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        switch (c) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'e': out += '\x1B'; break;
            case 'u':
            case 'x': {
                const size_t digits = c == 'u' ? 4 : 2;
                // At this point i is on the letter, so the last digit is at i + digits and must
                // lie inside the text. If digits are missing or invalid, only the backslash is
                // dropped: \xZZ comes out as xZZ.
                const auto value = i + digits < text.size() ? ParseHex(text.substr(i + 1, digits)) : std::nullopt;
                if (value) {
                    AppendUtf8(out, *value);
                    // Skips the digits just used; the loop's own step then moves past the last
                    // one.
                    i += digits;
                } else {
                    out += c;
                }
                break;
            }
            default: out += c; break;  // \\, \", \. and every other escaped character stand for themselves
        }
    }
    return out;
}
