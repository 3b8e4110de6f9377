/*
 * Fulfils the notification interface without reaching any system service, so shared code can call
 * it unconditionally.
 */
#pragma once
#include "ApplicationScope/Notifications/INotificationPlatformService.h"
#include "engine/scene/WeakRef.h"

// The iOS build schedules no reminder: the permission is always refused.
class IOSNotificationService final : public INotificationPlatformService {
public:
    void Initialize(engine::Component* routineHost) override { _routineHost.Reset(routineHost); }
    // The answer comes synchronously, before this call returns, and an empty callback is skipped.
    void RequestPermission(std::function<void(bool granted)> onComplete) override {
        if (onComplete) onComplete(false);
    }
    // The arguments are dropped without a log line, so a caller gets no sign that nothing was
    // scheduled.
    void ScheduleWeeklyNotification(int, int, int, const std::string&, const std::string&, int) override {}
    void ScheduleAt(const engine::DateTime&, const std::string&, const std::string&, int) override {}
    void CancelNotification(int) override {}
    void CancelAllNotifications() override {}

private:
    engine::WeakRef<engine::Component> _routineHost;
};
