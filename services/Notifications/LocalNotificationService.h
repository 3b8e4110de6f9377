#pragma once
#include <map>
#include <vector>

#include "services/Local/JsonLinesFile.h"
#include "services/Notifications/ILocalNotificationService.h"

namespace services {

// Stand-in local notification service: keeps the schedule in memory and appends every call to
// services/notifications.jsonl. The permission request stays pending for a few frames, as
// while the system asks, and then answers as scripted (allowed unless told otherwise).
class LocalNotificationService final : public ILocalNotificationService {
public:
    static constexpr int PENDING_FRAMES = 2;

    LocalNotificationService();

    void Initialize() override;
    void RegisterChannel(const LocalNotificationChannel& channel) override;
    NotificationPermissionStatus RequestPermission() override;
    NotificationPermissionStatus PermissionStatus() const override;
    void SendNotification(const LocalNotification& notification) override;
    void CancelNotification(int id) override;
    void CancelAllNotifications() override;

    // ---- what it holds, and test hooks ----
    const std::map<int, LocalNotification>& Scheduled() const { return _scheduled; }
    const std::vector<LocalNotificationChannel>& Channels() const { return _channels; }
    // The next `count` local fire times of a scheduled notification, repeats included.
    std::vector<engine::DateTime> FireTimes(int id, int count) const;
    void ScriptPermissionAnswer(NotificationPermissionStatus answer) { _answer = answer; }
    void SetPermissionNeverResolves(bool never) { _neverResolves = never; }
    int PermissionRequests() const { return _requests; }
    int CancelAllCount() const { return _cancelAllCount; }
    void ResetForTests();

private:
    JsonLinesFile _file;
    std::map<int, LocalNotification> _scheduled;
    std::vector<LocalNotificationChannel> _channels;
    NotificationPermissionStatus _answer = NotificationPermissionStatus::Allowed;
    mutable NotificationPermissionStatus _status = NotificationPermissionStatus::NotRequested;  // resolves as it is polled
    mutable int _pendingPolls = 0;
    bool _neverResolves = false;
    int _requests = 0;
    int _cancelAllCount = 0;
};

}  // namespace services
