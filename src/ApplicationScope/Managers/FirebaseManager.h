#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/routine/Routine.h"
#include "services/Analytics/IAnalyticsService.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"

class RemoteConfigService;

// Start-up of the analytics, crash-report and remote-configuration service. The dependency
// check may complete on another thread; remote configuration is fetched and applied on the main
// thread. Readiness is process-wide and never goes back to false.
class FirebaseManager final : public VorelManager {
public:
    static constexpr double INITIALIZE_TIMEOUT_SECONDS = 5.0;
    static constexpr const char* TAG = "Firebase";

    static bool FirebaseInitialized() { return _firebaseInitialized.load(); }

    void CreateMembers(BaseScope& scope) override;  // clears the completion flags
    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;
    // Starts the dependency check and ends once it has completed or 5 s of real time have passed.
    engine::Routine InitializeRoutine();

    // Fetches and activates remote values (no cache age); the application scope hears the result.
    void FetchRemoteConfig();
    std::string GetFirebaseId();  // the stored player id, or a new GUID stored under "PlayerIdKey"
    const std::string& PlayerFirebaseId() const { return _playerId; }
    // Sets an analytics user property, or holds it (in order) until the service is available.
    void SetUserProperty(std::string_view name, std::string_view value);
    // "os_version": the device description from its first blank on, trimmed; whole without one.
    static std::string OsVersionFrom(std::string_view operatingSystem);

    bool IsDependencyCheckCompleted() const { return _isCheckCompleted.load(); }
    services::LocalRemoteConfig& RemoteConfig() { return _remoteConfig; }

    // ---- test hooks ----
    static void ResetForTests() { _firebaseInitialized = false; }

private:
    void OnDependencyCheckCompleted(services::DependencyStatus status);
    void SetOsVersionProperty();

    static inline std::atomic<bool> _firebaseInitialized{false};
    RemoteConfigService* _remoteConfigService = nullptr;  // injected
    services::LocalRemoteConfig _remoteConfig;
    std::string _playerId;
    std::vector<std::pair<std::string, std::string>> _pendingUserProperties;
    std::atomic<bool> _isCheckCompleted{false};
    bool _hasAppHandle = false;
};
