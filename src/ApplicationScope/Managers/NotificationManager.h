#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationScope/Notifications/INotificationPlatformService.h"
#include "ApplicationScope/Notifications/WeeklyNotificationSchedule.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

// Local reminders: a weekly morning and midday reminder per weekday and fourteen one-shot
// evening reminders whose texts rotate through a pool of thirteen. The whole schedule is rebuilt
// once per launch, after the consent flow, when the permission is granted. Main thread only.
class NotificationManager final : public VorelManager {
public:
    void CreateMembers(BaseScope& scope) override;  // picks the platform service
    void Reset() override;                          // stops its routines and empties the weekly list

    // Asks for the permission and, when granted, schedules everything once localisation is ready.
    void CheckPermissionAndInitializeNotifications(std::function<void(bool granted)> onComplete = {});
    void ScheduleWeeklyNotification(const WeeklyNotificationSchedule& schedule);
    void ScheduleNotificationAt(const engine::DateTime& fireTime, const std::string& title, const std::string& body,
                                int notificationId);
    void CancelNotification(int notificationId);
    void CancelAllNotifications();
    // The 1-based pool number of the next evening text, advancing the stored index.
    int TakeNextPoolIndex();

    const std::vector<WeeklyNotificationSchedule>& WeeklySchedules() const { return _weeklySchedules; }
    bool HasPlatformService() const { return _notificationService != nullptr; }
    bool IsScheduleTaskRunning() const { return _scheduleTask != nullptr && !_scheduleTask->IsDone(); }

    // Frames between the permission (and localisation) and handing the schedule over.
    static constexpr int SCHEDULE_DELAY_FRAMES = 90;
    // Localised text of a key, with backslash escapes (\n, \uXXXX, ...) turned into characters.
    static std::string LocalizeAndUnescape(std::string_view key);
    static std::string Unescape(std::string_view text);

private:
    void CreatePlatformService();
    engine::Routine ScheduleRemindersWhenLocalizationIsReady();
    void ScheduleAllNotifications();
    void ReconcileEveningPool();
    void RegisterWeeklySchedules();
    void ScheduleEveningNotifications();

    std::vector<WeeklyNotificationSchedule> _weeklySchedules;
    std::unique_ptr<INotificationPlatformService> _notificationService;
    std::shared_ptr<VorelTask> _scheduleTask;
};
