#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"

#include <utility>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"
#include "TavrixSDK/Log/TavrixLog.h"

void LeaderboardRewardFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<LeaderboardRewardFullScreenPopupController, BaseFullScreenPopupController>()
        .InjectOptional(_leaderboardManager)
        .InjectOptional(_profileService);
}

void LeaderboardRewardFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    _rewardPopup = dynamic_cast<LeaderboardRewardFullScreenPopup*>(_baseFullPopup);
}

void LeaderboardRewardFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    _isAwaitingClaim = false;
    _isClaimed = false;
    _rank = _leaderboardManager != nullptr ? _leaderboardManager->GetPendingRewardRank() : 0;
    BaseFullScreenPopupController::Show(std::move(openData));
    if (_rewardPopup == nullptr || _leaderboardManager == nullptr) return;
    if (_rank == 0) {
        // Claimed meanwhile (the next season settled it): nothing left to open.
        TavrixLog::Log("Leaderboard reward popup shown without a pending reward", "Leaderboard", TavrixLogType::UI);
        Hide(nullptr, nullptr);
        return;
    }
    const std::vector<LeaderboardEntry> podium = _leaderboardManager->GetFinishedPodium();
    std::vector<LeaderboardRewardFullScreenPopup::PodiumPicture> pictures;
    for (const LeaderboardEntry& entry : podium) {
        if (_profileService == nullptr) break;
        pictures.push_back({_profileService->GetAvatarSprite(entry.AvatarId), _profileService->GetFrameSprite(entry.FrameId)});
    }
    if (_profileService != nullptr) _rewardPopup->SetFrameRewardSprite(_profileService->GetLeaderboardFrameSprite());
    _rewardPopup->ShowSeason(_rank, podium, pictures, _leaderboardManager->GetRewardForRank(_rank),
                             _leaderboardManager->HasPendingLeaderboardFrameReward());
}

void LeaderboardRewardFullScreenPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    _isAwaitingClaim = false;
    BaseFullScreenPopupController::Hide(std::move(onAnimationComplete), std::move(onHideActionComplete));
}

void LeaderboardRewardFullScreenPopupController::OnCollectButtonClicked() {
    if (!IsOpen() || _isClaimed) return;
    if (_isAwaitingClaim) {
        Claim();
    } else {
        OpenReward();
    }
}

void LeaderboardRewardFullScreenPopupController::OpenReward() {
    _isAwaitingClaim = true;
    if (_rewardPopup != nullptr) _rewardPopup->ShowOpenedBox();
}

void LeaderboardRewardFullScreenPopupController::Claim() {
    _isAwaitingClaim = false;
    _isClaimed = true;
    // A reward already granted elsewhere (the next season's settle) returns false: nothing twice.
    if (_leaderboardManager != nullptr) _leaderboardManager->ClaimReward();
    if (_uiManager != nullptr) {
        const DataScope* data = GetDataScope();
        _uiManager->UpdateMainPanelCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin))
                                                              : 0);
    }
    Hide(nullptr, nullptr);
}
