#pragma once
// The SDK keeps process-wide state that an application start sets once per process: its modules
// and their initialised flag, the main-thread dispatcher, the event listeners, the analytics and
// crash caches with their readiness hooks, Firebase's flag. A test that resets only part of it
// (the analytics cache, say) leaves the next application with an SDK that says it is started and
// analytics that has no senders, so every test that starts an application resets all of it first
// and again when it ends.
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/TavrixMainThreadDispatcher.h"
#include "TavrixSDK/Core/TavrixSdk.h"
#include "TavrixSDK/Core/TavrixSdkEvents.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"

namespace testsupport {

inline void ResetSdkState() {
    TavrixSdk::ResetForTests();
    TavrixMainThreadDispatcher::ResetForTests();
    TavrixSdkEvents::ClearForTests();
    TavrixAnalytics::ResetForTests();
    TavrixCrashlytics::ResetForTests();
    FirebaseManager::ResetForTests();
}

}  // namespace testsupport
