/*
 * Brings up the social service, or only activates the app when the service is already initialised.
 * Init takes two callbacks: one leads to OnInitComplete, which activates the app and reports the
 * start and end times, the other stops and resumes game time.
 */
#include "ApplicationScope/Managers/FacebookManager.h"

#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/scene/WeakRef.h"
#include "services/Social/ISocialService.h"

void FacebookManager::Initialize() {
    services::ISocialService& social = services::ISocialService::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
        TavrixLog::Log("Facebook SDK Initialized Successfully", "SDK");
        return;
    }
    _initializeStartTime = engine::Time::RealtimeSinceStartup();
    // The callback holds a weak reference, so a completion that arrives after this manager is gone
    // does nothing.
    engine::WeakRef<FacebookManager> self(this);
    social.Init(
        [self] {
            if (FacebookManager* manager = self.Get()) manager->OnInitComplete();
        },
        [](bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); });
}

void FacebookManager::OnInitComplete() {
    services::ISocialService& social = services::ISocialService::Current();
    // The callback tells only that the attempt ended, so success is read from the service.
    if (!social.IsInitialized()) {
        TavrixLog::ErrorLog("Failed to Initialize the Facebook SDK", "SDK");
        return;
    }
    social.ActivateApp();
    TavrixAnalytics::SendSdkInitialized("facebook_sdk_initialized", static_cast<float>(_initializeStartTime),
                                        static_cast<float>(engine::Time::RealtimeSinceStartup()));
    TavrixLog::Log("Facebook SDK Initialized Successfully", "SDK");
    TavrixLog::Log("FacebookSDK Initialized", "ReleaseTest");
}
