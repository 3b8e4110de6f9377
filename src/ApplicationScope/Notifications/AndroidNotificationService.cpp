/*
 * Puts reminders on the device through the shared ILocalNotificationService, fetched with
 * Current() where it is needed. Initialize comes first: it registers the channel whose id both
 * scheduling methods put on their notifications, and keeps a weak reference to the component that
 * runs the permission routine. A weekly reminder gets its first fire time from
 * NotificationTimeUtility, while a one-off reminder brings its own and is checked against the same
 * clock. The permission answer reaches the caller through a callback, possibly frames later.
 */
#include "ApplicationScope/Notifications/AndroidNotificationService.h"

#include <fmt/format.h>

#include "ApplicationScope/Notifications/NotificationConstants.h"
#include "ApplicationScope/Notifications/NotificationTimeUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/Component.h"
#include "services/Notifications/ILocalNotificationService.h"

namespace {
using services::NotificationPermissionStatus;

const char* StatusName(NotificationPermissionStatus status) {
    switch (status) {
        case NotificationPermissionStatus::NotRequested: return "NotRequested";
        case NotificationPermissionStatus::RequestPending: return "RequestPending";
        case NotificationPermissionStatus::Allowed: return "Allowed";
        case NotificationPermissionStatus::Denied: return "Denied";
        case NotificationPermissionStatus::DeniedDontAskAgain: return "DeniedDontAskAgain";
        case NotificationPermissionStatus::NotificationsBlockedForApp: return "NotificationsBlockedForApp";
    }
    // Reached only by a value outside the cases above, so the log formatting still gets a real
    // string.
    return "Unknown";
}
}  // namespace

void AndroidNotificationService::Initialize(engine::Component* routineHost) {
    // The reference is weak, so the host may be gone by the time RequestPermission asks for it.
    _routineHost.Reset(routineHost);
    services::ILocalNotificationService& platform = services::ILocalNotificationService::Current();
    platform.Initialize();
    platform.RegisterChannel({NotificationConstants::DEFAULT_CHANNEL_ID, NotificationConstants::DEFAULT_CHANNEL_NAME,
                              NotificationConstants::DEFAULT_CHANNEL_DESCRIPTION, 3});
    TavrixLog::Log(fmt::format("Android notification channel registered. Id: {0}", NotificationConstants::DEFAULT_CHANNEL_ID),
                   NotificationConstants::LOG_TAG);
}

void AndroidNotificationService::RequestPermission(std::function<void(bool granted)> onComplete) {
    engine::Component* host = _routineHost.Get();
    // Without a host no routine can run, so the refusal is reported before this call returns;
    // otherwise the caller would wait for an answer that never comes.
    if (host == nullptr) {
        if (onComplete) onComplete(false);
        return;
    }
    host->StartRoutine(RequestPermissionRoutine(std::move(onComplete)));
}

// Static, with the callback taken by value: the coroutine frame owns what it needs across the
// waits and does not depend on the service object.
engine::Routine AndroidNotificationService::RequestPermissionRoutine(std::function<void(bool granted)> onComplete) {
    services::ILocalNotificationService& platform = services::ILocalNotificationService::Current();
    NotificationPermissionStatus status = platform.RequestPermission();
    TavrixLog::Log(fmt::format("POST_NOTIFICATIONS requested. Initial status: {0}", StatusName(status)),
                   NotificationConstants::LOG_TAG);
    // A request answered at once skips the loop. While it is pending the status is read again
    // after each frame, with no time limit: only a changed status ends the wait.
    while (status == NotificationPermissionStatus::RequestPending) {
        co_await engine::WaitFrames(1);
        status = platform.PermissionStatus();
    }
    TavrixLog::Log(fmt::format("POST_NOTIFICATIONS resolved. Status: {0}", StatusName(status)), NotificationConstants::LOG_TAG);
    if (onComplete) onComplete(status == NotificationPermissionStatus::Allowed);
}

void AndroidNotificationService::ScheduleWeeklyNotification(int dayOfWeek, int hour, int minute, const std::string& title,
                                                            const std::string& body, int notificationId) {
    services::LocalNotification notification;
    notification.id = notificationId;
    notification.channelId = NotificationConstants::DEFAULT_CHANNEL_ID;
    notification.title = title;
    notification.text = body;
    // The first fire time is strictly after now. On a Wednesday at 14:00, a request for weekday 3
    // at 13:55 gives the Wednesday seven days later.
    notification.fireTime = NotificationTimeUtility::GetNextOccurrence(dayOfWeek, hour, minute, 0);
    notification.repeatIntervalDays = 7;
    services::ILocalNotificationService::Current().SendNotification(notification);
}

void AndroidNotificationService::ScheduleAt(const engine::DateTime& fireTime, const std::string& title, const std::string& body,
                                            int notificationId) {
    // Both sides are compared in milliseconds, and an equal time counts as past. GetNow supplies
    // the same clock that the computed fire times are based on.
    if (engine::UnixMillisecondsFromDateTime(fireTime) <=
        engine::UnixMillisecondsFromDateTime(NotificationTimeUtility::GetNow())) {
        TavrixLog::WarningLog(
            fmt::format("Notification fire time is in the past: {0}", NotificationTimeUtility::ToSeconds(fireTime)),
            NotificationConstants::LOG_TAG);
        return;
    }
    services::LocalNotification notification;
    notification.id = notificationId;
    notification.channelId = NotificationConstants::DEFAULT_CHANNEL_ID;
    notification.title = title;
    notification.text = body;
    notification.fireTime = fireTime;
    services::ILocalNotificationService::Current().SendNotification(notification);
}

void AndroidNotificationService::CancelNotification(int notificationId) {
    services::ILocalNotificationService::Current().CancelNotification(notificationId);
}

void AndroidNotificationService::CancelAllNotifications() {
    services::ILocalNotificationService::Current().CancelAllNotifications();
}
