/*
 * Starts the analytics service and, behind it, crash reports and remote configuration.
 * InitializeRoutine takes the player id, starts the dependency check and waits for it or for the
 * timeout. The check's result is queued to the main thread, where OnDependencyCheckCompleted sets
 * the ready flag, passes on the player id, fetches the remote values and sends what was held back.
 * Until the flag is set, user properties wait in a list of this manager.
 */
#include "ApplicationScope/Managers/FirebaseManager.h"

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Crashlytics/TavrixCrashlytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/platform/Device.h"
#include "engine/scene/WeakRef.h"
#include "services/Crash/ICrashReportService.h"

void FirebaseManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _isCheckCompleted = false;
    _hasAppHandle = false;
    _firebaseInitialized = false;
    _pendingUserProperties.clear();
    // A hook that is already set is kept. The lambdas capture nothing and read a static flag, so
    // they stay valid after this manager is gone.
    if (!TavrixAnalytics::GetFirebaseInitialized) TavrixAnalytics::GetFirebaseInitialized = [] { return FirebaseInitialized(); };
    if (!TavrixCrashlytics::GetFirebaseInitialized)
        TavrixCrashlytics::GetFirebaseInitialized = [] { return FirebaseInitialized(); };
}

void FirebaseManager::DeclareMembers(InjectionMembers& members) {
    members.Of<FirebaseManager, VorelManager>().Inject(_remoteConfigService);
}

// Readiness and the held user properties survive a reset.
void FirebaseManager::Reset() { _hasAppHandle = false; }

engine::Routine FirebaseManager::InitializeRoutine() {
    // Must come before the check starts: the completion hands this id to the analytics and
    // crash-report services.
    _playerId = GetFirebaseId();
    // The service receives the address of a member of this manager, not a copy, so later fetches
    // fill the same object.
    if (_remoteConfigService != nullptr) _remoteConfigService->SetRemoteConfig(&_remoteConfig);
    const float startTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // The completion may arrive on a worker thread after this manager is gone (tests build
    // several scopes); the weak reference is only read back on the main thread.
    engine::WeakRef<FirebaseManager> self(this);
    services::IAnalyticsService::Current().CheckAndFixDependencies([self](services::DependencyStatus status) {
        engine::MainThreadDispatcher::Enqueue([self, status] {
            if (FirebaseManager* manager = self.Get()) manager->OnDependencyCheckCompleted(status);
        });
    });
    // With a start at 12.0 s the wait ends at the first test at or after 17.0 s. A completion that
    // comes later is still handled, because it is queued independently of this routine.
    const double deadline = engine::Time::RealtimeSinceStartup() + INITIALIZE_TIMEOUT_SECONDS;
    // The predicate captures this, so the manager must stay alive while the routine waits.
    co_await engine::WaitUntil(
        [this, deadline] { return _isCheckCompleted.load() || engine::Time::RealtimeSinceStartup() >= deadline; });
    const float endTime = static_cast<float>(engine::Time::RealtimeSinceStartup());
    TavrixAnalytics::SendSdkInitialized("fbase_sdk_initialized", startTime, endTime);
}

void FirebaseManager::OnDependencyCheckCompleted(services::DependencyStatus status) {
    // Set before the status is looked at, so a failed check ends the wait in InitializeRoutine as
    // well.
    _isCheckCompleted = true;
    if (status != services::DependencyStatus::Available) {
        TavrixLog::ErrorLog(fmt::format("Could not resolve all Firebase dependencies: {0}", static_cast<int>(status)), TAG);
        return;
    }
    _hasAppHandle = true;
    // Must be set before FetchRemoteConfig, which ends by setting a user property: with the flag
    // still false that property would be put in the waiting list instead of being sent.
    _firebaseInitialized = true;
    // The ids go first, so the cached events and exception logs sent below follow a known player.
    services::IAnalyticsService::Current().SetUserId(_playerId);
    services::ICrashReportService::Current().SetUserId(_playerId);
    TavrixLog::Log("Firebase is available.", TAG);
    FetchRemoteConfig();
    TavrixAnalytics::SendCachedEvents();
    TavrixCrashlytics::SendCachedExceptionLogs();
    // The list is moved to a local and the member cleared, since a moved-from vector has no
    // guaranteed content. The values go out in the order they were added, so of two with the same
    // name the later one is set last.
    auto pending = std::move(_pendingUserProperties);
    _pendingUserProperties.clear();
    for (const auto& [name, value] : pending) services::IAnalyticsService::Current().SetUserProperty(name, value);
}

void FirebaseManager::SetUserProperty(std::string_view name, std::string_view value) {
    if (FirebaseInitialized()) {
        services::IAnalyticsService::Current().SetUserProperty(name, value);
        return;
    }
    // The pair copies both views into strings, as the caller's text need not outlive this call.
    _pendingUserProperties.emplace_back(name, value);
    TavrixLog::ErrorLog("Firebase is not initialized. Cannot set user property.", TAG);
}

// "iOS 17.2" gives "17.2": the blank is at 3, the rest is " 17.2", and characters 1 to 4 of it are
// kept. Only the first word is dropped, so later blanks inside the text stay.
std::string FirebaseManager::OsVersionFrom(std::string_view operatingSystem) {
    const size_t blank = operatingSystem.find(' ');
    if (blank == std::string_view::npos) return std::string(operatingSystem);
    std::string_view rest = operatingSystem.substr(blank);
    const size_t first = rest.find_first_not_of(" \t");
    // Nothing but blanks follows the first word, as in "iOS ", so the version is empty.
    if (first == std::string_view::npos) return {};
    rest = rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
    return std::string(rest);
}

void FirebaseManager::SetOsVersionProperty() {
    const std::string osVersion = OsVersionFrom(engine::Device::OperatingSystem());
    TavrixLog::Log("Os Version: " + osVersion, TAG);
    SetUserProperty("os_version", osVersion);
}

void FirebaseManager::FetchRemoteConfig() {
    TavrixLog::Log("Fetching remote config", "RemoteConfig");
    _remoteConfig.Start();
    // The scope that owns this manager hears how the fetch went; none in tools and tests.
    auto* application = dynamic_cast<ApplicationScope*>(Scope());
    const bool fetched = _remoteConfig.Fetch();
    TavrixLog::Log(fmt::format("Remote Status: {0}", fetched ? "RanToCompletion" : "Faulted"), "RemoteConfig");
    // A failed fetch and a failed activation reach the application scope as the same call; only
    // the log tells them apart.
    if (!fetched) {
        TavrixLog::ErrorLog(fmt::format("Remote data fetch failed: {0}", "no remote values could be read"), "RemoteConfig");
        if (application != nullptr) application->OnRemoteConfigFetchFailed();
    } else if (!_remoteConfig.Activate()) {
        // The values held from before stay current.
        TavrixLog::ErrorLog(fmt::format("Remote data activate failed: {0}", "the fetched values could not be activated"),
                            "RemoteConfig");
        if (application != nullptr) application->OnRemoteConfigFetchFailed();
    } else {
        TavrixLog::Log("Remote data fetched and activated", "RemoteConfig");
        if (application != nullptr) application->OnRemoteConfigFetched();
    }
    // Runs after all three outcomes, so the property does not depend on the remote values.
    SetOsVersionProperty();
}

std::string FirebaseManager::GetFirebaseId() {
    // Without a data scope the stored id is only read here; nothing is generated or saved.
    if (DataScope* dataScope = GetDataScope()) return dataScope->GenerateNewPlayerId();
    std::string id = engine::io::Prefs::GetString(DataScope::PLAYER_ID_KEY);
    return id;
}
