#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Data/RewardData.h"
#include "ApplicationScope/Leaderboard/LeaderboardEntry.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/FullScreenPopup/BaseFullScreenPopupController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"

class LeaderboardManager;
class LeaderboardRewardFullScreenPopup;
class ProfileService;
class SoundManager;
class VisualFXManager;

// The finished season's podium and the closed reward box of the player's place. The first tap
// opens the box; the tap after the opening claims. Nothing is granted before the claim: a popup
// closed (or a game killed) before it leaves the reward pending for a later showing, and the
// claim books the items and the claimed state in one commit. A debug preview shows and grants
// the rank its open data names instead.
class LeaderboardRewardFullScreenPopupController final : public BaseFullScreenPopupController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardRewardFullScreenPopup";
    static constexpr float OVERLAY_OPACITY = 217.0f / 255.0f;
    static constexpr float BOOSTER_COLLECT_STAGGER = 0.3f;
    static constexpr const char* COLLECT_FLIGHT_INPUT_LOCK_KEY = "LeaderboardRewardCollectFlightInputLock";

    std::string GetControllerName() const override { return "LeaderboardRewardFullScreenPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> openData) override;

    void OnCollectButtonClicked();
    void CollectRewardsAndHide();
    void OnRewardOpenSequenceCompleted();
    void OnCoinCollectComplete();
    void AcquireCollectFlightLock();
    void ReleaseCollectFlightLock();
    static int GetRewardAmount(const RewardData& rewardData, ItemType itemType);
    static const char* GetWonPlaceLocalizationKey(int rank);
    std::vector<LeaderboardEntryViewData> CreateViewData(const std::vector<LeaderboardEntry>& entries) const;
    void PlaySound(SoundType sound);

    bool IsOpeningReward() const { return _isOpeningReward; }
    bool IsAwaitingClaim() const { return _isAwaitingClaim; }
    bool IsCollectFlightLocked() const { return _isCollectFlightLocked; }
    int GetShownRank() const { return _shownRank; }
    LeaderboardRewardFullScreenPopup* GetRewardPopup() const { return _popup; }

protected:
    UISortingLayer SortingLayer() const override { return UISortingLayer::Popup; }

private:
    LeaderboardManager* _leaderboardManager = nullptr;  // injected
    ProfileService* _profileService = nullptr;          // injected
    VisualFXManager* _visualFXManager = nullptr;        // injected
    SoundManager* _soundManager = nullptr;              // injected
    LeaderboardRewardFullScreenPopup* _popup = nullptr;
    bool _isOpeningReward = false;
    bool _isAwaitingClaim = false;
    bool _isClaimed = false;
    bool _isCollectFlightLocked = false;
    int _shownRank = 0;
    bool _isDebugPreview = false;
    int _debugRank = 0;
    RewardData _debugRewardData;
    std::vector<LeaderboardEntry> _debugPodiumEntries;
    bool _debugIncludesLeaderboardFrame = false;
};
