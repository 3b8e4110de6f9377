#pragma once
#include <memory>
#include <string>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

// Keeps one answer to "can the device reach the internet": a HEAD request to the probe address
// (setting "connectivity_probe_url") every 10 s while online, backing off 1, 5, 25, 30, 30 ... s
// while offline, and at once on request. Listeners hear each change once. Waits are real time,
// so a stopped game clock does not stop the probe. Main thread only.
class ConnectivityManager final : public VorelManager {
public:
    static constexpr const char* PING_URL_SETTING = "connectivity_probe_url";
    static constexpr int REQUEST_TIMEOUT = 5;
    static constexpr double CONNECTED_CHECK_INTERVAL = 10.0;
    static constexpr double BASE_DISCONNECTED_CHECK_INTERVAL = 0.2;
    static constexpr double DISCONNECTED_CHECK_INTERVAL_MULTIPLIER = 5.0;
    static constexpr double MAX_DISCONNECTED_INTERVAL = 30.0;
    static constexpr const char* TAG = "Connection Manager";

    void Initialize() override;  // starts the probe task
    void Reset() override;       // stops it (a request in flight is dropped) and clears a request

    bool IsConnected() const { return _isConnected; }
    // The probe checks on its next frame instead of waiting for its interval; a request made
    // while a check is in flight gives one more check right after it.
    void RequestConnectionCheck() { _isCheckRequested = true; }
    // Seconds until the next check after an answer; moves the back-off.
    double DecideWaitTime(bool isConnected);

    engine::Event<bool> OnConnectionUpdated;  // the new answer

private:
    engine::Routine CheckConnection();

    std::shared_ptr<VorelTask> _checkConnectionTask;
    double _currentDisconnectedInterval = BASE_DISCONNECTED_CHECK_INTERVAL;
    bool _isConnected = false;
    bool _isCheckRequested = false;
};
