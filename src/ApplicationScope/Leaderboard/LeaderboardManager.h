#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"

class ConnectivityManager;
class LeaderboardBotService;

// The 24-hour leaderboard race. At start-up it listens to connection changes. Main thread only.
class LeaderboardManager final : public VorelManager {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    bool IsUnlocked() const;
    bool IsConnected() const { return _isConnected; }
    int LastScoreGain() const { return _lastScoreGain; }

private:
    ConnectivityManager* _connectivityManager = nullptr;      // injected
    LeaderboardBotService* _leaderboardBotService = nullptr;  // injected
    engine::Event<bool>::Connection _connectionChanged;
    std::shared_ptr<VorelTask> _settleTask;
    bool _isConnected = false;
    int _lastScoreGain = 0;
};
