#pragma once
#include <string>

#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"

class LeaderboardManager;
class LeaderboardRewardFullScreenPopup;
class ProfileService;

// The finished season's podium and the closed reward box of the player's place. The first tap
// opens the box and shows what is in it; the second claims. Nothing is granted before the
// claim: a popup closed (or a game killed) before it leaves the reward pending for a later
// showing, and the claim itself books the items and the claimed state in one commit.
class LeaderboardRewardFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardRewardFullScreenPopup";

    std::string GetControllerName() const override { return "LeaderboardRewardFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    void OnCollectButtonClicked();

    bool IsAwaitingClaim() const { return _isAwaitingClaim; }
    int GetShownRank() const { return _rank; }
    LeaderboardRewardFullScreenPopup* GetRewardPopup() const { return _rewardPopup; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }

private:
    void OpenReward();
    void Claim();

    LeaderboardManager* _leaderboardManager = nullptr;  // injected
    ProfileService* _profileService = nullptr;          // injected
    LeaderboardRewardFullScreenPopup* _rewardPopup = nullptr;
    int _rank = 0;
    bool _isAwaitingClaim = false;
    bool _isClaimed = false;
};
