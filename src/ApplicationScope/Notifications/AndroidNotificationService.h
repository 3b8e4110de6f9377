#pragma once
#include "ApplicationScope/Notifications/INotificationPlatformService.h"
#include "engine/routine/Routine.h"
#include "engine/scene/WeakRef.h"

// Reminders over the device's local notification service, on one channel.
class AndroidNotificationService final : public INotificationPlatformService {
public:
    void Initialize(engine::Component* routineHost) override;  // registers the channel
    // Asks for POST_NOTIFICATIONS; only "allowed" counts as granted.
    void RequestPermission(std::function<void(bool granted)> onComplete) override;
    // Every 7 days from the next such weekday at that local time.
    void ScheduleWeeklyNotification(int dayOfWeek, int hour, int minute, const std::string& title, const std::string& body,
                                    int notificationId) override;
    // A fire time at or before now is refused with a warning.
    void ScheduleAt(const engine::DateTime& fireTime, const std::string& title, const std::string& body,
                    int notificationId) override;
    void CancelNotification(int notificationId) override;
    void CancelAllNotifications() override;

private:
    static engine::Routine RequestPermissionRoutine(std::function<void(bool granted)> onComplete);

    engine::WeakRef<engine::Component> _routineHost;
};
