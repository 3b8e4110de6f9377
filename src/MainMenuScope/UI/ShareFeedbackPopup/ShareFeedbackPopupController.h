#pragma once
#include <string>
#include <string_view>

#include "Core/UISystem/Popup/BasePopupController.h"

class ShareFeedbackPopup;

// Lets a player who gave fewer stars than the threshold say why. Sharing sends the text with
// "given" (or "cancelled" when it is blank); every other way out sends "cancelled". One event
// per showing. Main thread only.
class ShareFeedbackPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ShareFeedbackPopup";

    std::string GetControllerName() const override { return "ShareFeedbackPopupController"; }
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;
    void Hide(Action onAnimationComplete, Action onHideActionComplete) override;

    void ShareFeedback(std::string_view feedbackText);
    void SendFeedbackEvent(std::string_view feedbackStatus, std::string_view feedbackText);
    void SendCancelledIfNeeded();
    void OnHideButtonClicked() { Hide(nullptr, nullptr); }

    int Rating() const { return _rating; }
    ShareFeedbackPopup* GetShareFeedbackPopup() const { return _shareFeedbackPopup; }

private:
    ShareFeedbackPopup* _shareFeedbackPopup = nullptr;
    int _rating = 0;
    bool _hasSentFeedbackEvent = false;
};
