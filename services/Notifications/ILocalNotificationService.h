#pragma once
#include <optional>
#include <string>

#include "engine/loop/Clock.h"

namespace services {

// The answers of the operating system's notification permission request.
enum class NotificationPermissionStatus : int {
    NotRequested = 0,
    RequestPending = 1,  // the system is asking the player
    Allowed = 2,
    Denied = 3,
    DeniedDontAskAgain = 4,
    NotificationsBlockedForApp = 5,
};

struct LocalNotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
};

// One scheduled notification. Fire times are local wall-clock times; a repeating one fires
// again every repeatIntervalDays days at the same local time.
struct LocalNotification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string text;
    engine::DateTime fireTime;
    std::optional<int> repeatIntervalDays;
};

// The device's local notification service (Android kind): channels, the permission and the
// schedule. Main thread only.
class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;

    virtual void Initialize() = 0;
    virtual void RegisterChannel(const LocalNotificationChannel& channel) = 0;
    // Starts a permission request and returns its first status; poll PermissionStatus until it
    // is no longer RequestPending.
    virtual NotificationPermissionStatus RequestPermission() = 0;
    virtual NotificationPermissionStatus PermissionStatus() const = 0;
    // Schedules the notification, replacing one with the same id.
    virtual void SendNotification(const LocalNotification& notification) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;

    static ILocalNotificationService& Current();
    static void SetCurrent(ILocalNotificationService* service);  // nullptr restores the stand-in
};

}  // namespace services
