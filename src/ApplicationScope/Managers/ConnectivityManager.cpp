#include "ApplicationScope/Managers/ConnectivityManager.h"

#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"

void ConnectivityManager::Initialize() {
    if (_checkTask != nullptr) _checkTask->Stop();
    _checkTask = GetNewTask([this] { return ConnectionCheckRoutine(); });
    _checkTask->Start();
}

void ConnectivityManager::Reset() {
    if (_checkTask != nullptr) _checkTask->Stop();
    _checkTask.reset();
    _isCheckRequested = false;
}

engine::Routine ConnectivityManager::ConnectionCheckRoutine() {
    while (true) {
        Check();
        const double next = engine::Time::RealtimeSinceStartup() + CHECK_INTERVAL_SECONDS;
        co_await engine::WaitUntil([this, next] { return _isCheckRequested || engine::Time::RealtimeSinceStartup() >= next; });
        _isCheckRequested = false;
    }
}

void ConnectivityManager::Check() {
    const bool reachable = engine::net::NetworkStatus::IsReachable();
    if (_hasChecked && reachable == _isConnected) return;
    _hasChecked = true;
    _isConnected = reachable;
    OnConnectionChanged.Invoke(reachable);
}
