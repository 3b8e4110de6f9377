/*
 * Runs one endless routine that decides whether the device is online and tells listeners when the
 * answer changes. Each round asks the network status first, sends a request only if that says
 * reachable and an address is set, then sleeps for the time DecideWaitTime picks or until a check
 * is requested.
 */
#include "ApplicationScope/Managers/ConnectivityManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Settings.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/NetworkStatus.h"
#include "engine/routine/Routine.h"

void ConnectivityManager::Initialize() {
    VorelManager::Initialize();
    // A second Initialize without a Reset must not leave two loops sharing the interval and the
    // request flag.
    if (_checkConnectionTask != nullptr) _checkConnectionTask->Stop();
    _checkConnectionTask = GetNewTask([this] { return CheckConnection(); });
    _checkConnectionTask->Start();
}

void ConnectivityManager::Reset() {
    VorelManager::Reset();
    if (_checkConnectionTask != nullptr) _checkConnectionTask->Stop();
    _checkConnectionTask.reset();
    _isCheckRequested = false;
}

double ConnectivityManager::DecideWaitTime(bool isConnected) {
    if (isConnected) {
        _currentDisconnectedInterval = BASE_DISCONNECTED_CHECK_INTERVAL;
        return CONNECTED_CHECK_INTERVAL;
    }
    // The interval grows before it is used, so the base of 0.2 is not waited itself: 0.2 x 5 = 1 s
    // comes first, and 25 x 5 = 125 is cut to 30.
    _currentDisconnectedInterval =
        std::min(_currentDisconnectedInterval * DISCONNECTED_CHECK_INTERVAL_MULTIPLIER, MAX_DISCONNECTED_INTERVAL);
    TavrixLog::Log(fmt::format("Internet connection not found. Check Connection every {0} seconds", _currentDisconnectedInterval),
                   TAG);
    return _currentDisconnectedInterval;
}

engine::Routine ConnectivityManager::CheckConnection() {
    // Reset keeps _isConnected, so a restarted loop stays silent if the answer is still the same.
    bool lastReported = _isConnected;
    _currentDisconnectedInterval = BASE_DISCONNECTED_CHECK_INTERVAL;
    TavrixLog::Log("Default Internet Connection Check. Detected as offline.", TAG);
    const std::string pingUrl = engine::io::Settings::Get(PING_URL_SETTING);
    if (pingUrl.empty()) {
        TavrixLog::WarningLog("No connectivity probe address is configured; the network's reachability decides.", TAG);
    }
    while (true) {
        // Cleared before the probe, not after it, so a request made while the probe runs survives
        // and ends the wait below at once.
        _isCheckRequested = false;
        bool answer = false;
        if (engine::net::NetworkStatus::IsReachable()) {
            if (pingUrl.empty()) {
                answer = true;
            } else {
                // Owned by this frame: a stopped routine drops the request with it.
                std::unique_ptr<engine::net::HttpRequest> request = engine::net::Http::Head(pingUrl);
                request->SetTimeout(REQUEST_TIMEOUT);
                request->Send();
                const std::function<bool()> done = request->DoneCondition();
                co_await engine::WaitUntil(done);
                const engine::net::HttpResult result = request->Result();
                answer = result != engine::net::HttpResult::ConnectionError && result != engine::net::HttpResult::ProtocolError;
            }
        }
        if (answer != lastReported) {
            lastReported = answer;
            // Set before the event fires, so a listener that calls IsConnected already reads the
            // new answer.
            _isConnected = answer;
            OnConnectionUpdated.Invoke(answer);
            TavrixLog::Log(fmt::format("Internet Connection Status Changed. Device Connected to Internet : {0}",
                                       TavrixLog::BoolText(answer)),
                           TAG);
        }
        const double dueTime = engine::Time::RealtimeSinceStartup() + DecideWaitTime(answer);
        co_await engine::WaitUntil(
            [this, dueTime] { return _isCheckRequested || engine::Time::RealtimeSinceStartup() >= dueTime; });
    }
}
