#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

class CoinHolderView;
class RewardPopup;
class VisualFXManager;

// Shows coins that were granted before it opened, flies them into the main panel's counter (or
// the in-game one, lifted above the popup meanwhile) and closes itself. It never grants: a
// popup shown twice or tapped twice books nothing. Main thread only.
class RewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "RewardPopup";
    static constexpr float OVERLAY_FADE_OUT_DURATION = 1.0f;
    // How long the coins take to "land" when no flight can be played.
    static constexpr float COIN_FLIGHT_FALLBACK_DURATION = 0.6f;

    std::string GetControllerName() const override { return "RewardPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    void Initialize() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;
    // Starts the coin flight once; a second start while it flies does nothing.
    void PlayRewardCollectAnimation();

    bool IsCollectingReward() const { return _isCollectingReward; }
    RewardPopup* GetRewardPopup() const { return _rewardPopup; }

protected:
    void HandleOverlayPointerUp() override { PlayRewardCollectAnimation(); }

private:
    void OnCoinsLanded();
    CoinHolderView* TargetCoinHolder() const;

    VisualFXManager* _visualFXManager = nullptr;  // injected
    RewardPopup* _rewardPopup = nullptr;
    CoinHolderView* _coinHolderView = nullptr;  // the in-game counter while it is lifted
    bool _isCollectingReward = false;
    bool _useInGameCoinHolder = false;
};
