#pragma once
#include <string>

#include "Core/UISystem/Popup/BasePopupController.h"

class RateUsManager;
class RateUsPopup;

// Asks for one to five stars. At or above the remote threshold the store's review is asked for;
// below it the feedback popup follows. Whatever closes it, one "user_feedback" goes out per
// showing. Main thread only.
class RateUsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "RateUsPopup";

    std::string GetControllerName() const override { return "RateUsPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    // Every way out counts as a dismissal unless a rating was submitted first.
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    // Ends rate-us for good, then the review or the feedback popup once the popup is gone.
    void SubmitReview(int givenStars);
    // The dismissal: the level is remembered so the question waits for a later show level.
    void CancelReview();
    void OnHideButtonClicked() { Hide(nullptr, nullptr); }

    RateUsPopup* GetRateUsPopup() const { return _rateUsPopup; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    RateUsManager* _rateUsManager = nullptr;  // injected when the scope has one
    RateUsPopup* _rateUsPopup = nullptr;
    bool _hasSentFeedbackEvent = false;
};
