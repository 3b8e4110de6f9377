/*
 * Lets the reminder code ask for permission, schedule and cancel without knowing the platform.
 * Initialize hands over the host before a permission request may need it.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/loop/Clock.h"

namespace engine {
class Component;
}

// The operating system's side of the reminders, one implementation per platform.
class INotificationPlatformService {
public:
    virtual ~INotificationPlatformService() = default;

    virtual void Initialize(engine::Component* routineHost) = 0;  // the host runs the permission routine
    // The callback may run before this call returns or frames later, so callers must cope with
    // both. The implementations accept an empty callback.
    virtual void RequestPermission(std::function<void(bool granted)> onComplete) = 0;
    virtual void ScheduleWeeklyNotification(int dayOfWeek, int hour, int minute, const std::string& title,
                                            const std::string& body, int notificationId) = 0;
    virtual void ScheduleAt(const engine::DateTime& fireTime, const std::string& title, const std::string& body,
                            int notificationId) = 0;
    virtual void CancelNotification(int notificationId) = 0;
    virtual void CancelAllNotifications() = 0;
};
