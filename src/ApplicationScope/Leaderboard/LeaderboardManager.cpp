#include "ApplicationScope/Leaderboard/LeaderboardManager.h"

#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"

void LeaderboardManager::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardManager, VorelManager>().Inject(_connectivityManager).Inject(_leaderboardBotService);
}

void LeaderboardManager::Initialize() {
    if (_connectivityManager == nullptr) return;
    _isConnected = _connectivityManager->IsConnected();
    _connectionChanged = _connectivityManager->OnConnectionChanged.Subscribe([this](bool connected) { _isConnected = connected; });
}

void LeaderboardManager::Reset() {
    _connectionChanged.Disconnect();
    if (_settleTask != nullptr) _settleTask->Stop();
    _settleTask.reset();
    _lastScoreGain = 0;
}

bool LeaderboardManager::IsUnlocked() const {
    const DataScope* dataScope = GetDataScope();
    return RemoteValues::LeaderboardData.IsActive && dataScope != nullptr;
}
