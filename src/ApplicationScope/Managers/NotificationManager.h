#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

// Local reminder notifications. Its platform service is made in CreateMembers; scheduling
// belongs to the reminder features. Main thread only.
class NotificationManager final : public VorelManager {
public:
    struct WeeklySchedule {
        std::string id;
        int dayOfWeek = 0;
        int hour = 0;
        int minute = 0;
    };

    void CreateMembers(BaseScope& scope) override;
    void Reset() override;  // stops its schedule task and clears the weekly schedules

    const std::string& PlatformServiceName() const { return _platformServiceName; }
    const std::vector<WeeklySchedule>& WeeklySchedules() const { return _weeklySchedules; }

private:
    std::string _platformServiceName;
    std::shared_ptr<VorelTask> _scheduleTask;
    std::vector<WeeklySchedule> _weeklySchedules;
};
