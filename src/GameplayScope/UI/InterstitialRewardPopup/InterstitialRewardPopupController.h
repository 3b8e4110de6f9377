#pragma once
#include "Core/UISystem/Popup/BasePopupController.h"

class CoinHolderView;
class VisualFXManager;

// The thank-you for a watched interstitial: grants the coins, flies them to the in-game coin
// holder and closes itself. No overlay. Main thread only.
class InterstitialRewardPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "InterstitialRewardPopup";
    static constexpr const char* CURRENCY_SOURCE = "InterstitialRewardPopup";
    // How long the coins take to land when no flight effect plays them.
    static constexpr float COIN_FLIGHT_FALLBACK_DURATION = 0.6f;

    std::string GetControllerName() const override { return "InterstitialRewardPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;
    // Grants the reward first (so an interrupted flight loses nothing), flies coins, hides.
    void PlayRewardCollectAnimation();
    bool IsCollectingReward() const { return _isCollectingReward; }

protected:
    bool UsesOverlay() const override { return false; }
    void HandleOverlayPointerUp() override { PlayRewardCollectAnimation(); }

private:
    void OnCoinsLanded();

    VisualFXManager* _visualFXManager = nullptr;  // injected
    CoinHolderView* _coinHolderView = nullptr;    // the in-game panel's, while shown
    bool _isCollectingReward = false;
};
