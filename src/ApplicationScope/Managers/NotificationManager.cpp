#include "ApplicationScope/Managers/NotificationManager.h"

#include "engine/platform/Application.h"

void NotificationManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _platformServiceName =
        engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer ? "ios_notifications" : "android_notifications";
}

void NotificationManager::Reset() {
    StopAllRoutines();
    if (_scheduleTask != nullptr) _scheduleTask->Stop();
    _scheduleTask.reset();
    _weeklySchedules.clear();
}
