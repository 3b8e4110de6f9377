#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

class CoinHolderView;
class ExtraWordsPopup;
class SoundManager;
class VisualFXManager;

// The extra-words popup: the meter, this level's extra words and the claim. The coins are booked
// through the extra-word service before they fly; the flight to the in-game coin holder is only
// the picture, so closing the popup or leaving the game mid-flight loses nothing. Main thread only.
class ExtraWordsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ExtraWordsPopup";

    std::string GetControllerName() const override { return "ExtraWordsPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;

    void Initialize() override;
    void Reset() override;
    // Lifts the in-game coin holder above the dialog while it is open.
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // Books the step's coins (twice from an advertisement), moves the open data and the meter to
    // the next step and flies coins; onComplete when they land. Nothing, not even onComplete,
    // when the service refuses.
    void CollectExtraWordsReward(std::function<void()> onComplete, bool isFromAds);
    void PlayBarFillSound();

    ExtraWordsPopup* GetExtraWordsPopup() const { return _extraWordsPopup; }

protected:
    void HandleOverlayPointerUp() override { Hide(nullptr, nullptr); }

private:
    void OnCoinsLanded(const std::function<void()>& onComplete);

    VisualFXManager* _visualFXManager = nullptr;  // injected
    SoundManager* _soundManager = nullptr;        // injected
    ExtraWordsPopup* _extraWordsPopup = nullptr;
    CoinHolderView* _coinHolderView = nullptr;  // the in-game panel's, while shown
    bool _isCoinHolderLifted = false;
};
