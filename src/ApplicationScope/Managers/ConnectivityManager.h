#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

// Probes network reachability every few seconds (or at once on request) and reports changes.
// Main thread only.
class ConnectivityManager final : public VorelManager {
public:
    static constexpr double CHECK_INTERVAL_SECONDS = 5.0;

    void Initialize() override;  // starts the connection-check task
    void Reset() override;       // stops it and clears a pending request

    bool IsConnected() const { return _isConnected; }
    // The next check runs on the next frame instead of at the end of the interval.
    void RequestCheck() { _isCheckRequested = true; }

    engine::Event<bool> OnConnectionChanged;  // reachable

private:
    engine::Routine ConnectionCheckRoutine();
    void Check();

    std::shared_ptr<VorelTask> _checkTask;
    bool _isConnected = false;
    bool _hasChecked = false;
    bool _isCheckRequested = false;
};
