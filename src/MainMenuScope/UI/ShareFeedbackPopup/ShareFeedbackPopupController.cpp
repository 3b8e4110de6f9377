/*
 * Reports how a feedback showing ended and makes sure it does so once. Show stores the rating and
 * clears the sent flag; ShareFeedback or, failing that, Hide sends the event and sets the flag.
 * Sharing itself ends in Hide, which then finds the flag set and sends nothing more.
 */
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupController.h"

#include "MainMenuScope/UI/RateUsPopup/UserFeedbackAnalytics.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopup.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupOpenData.h"

void ShareFeedbackPopupController::Initialize() {
    BasePopupController::Initialize();
    // Follows the base call; null if the popup is of another type.
    _shareFeedbackPopup = dynamic_cast<ShareFeedbackPopup*>(_popup);
}

void ShareFeedbackPopupController::Reset() {
    BasePopupController::Reset();
    _shareFeedbackPopup = nullptr;
    _rating = 0;
    _hasSentFeedbackEvent = false;
}

void ShareFeedbackPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    const auto* data = dynamic_cast<const ShareFeedbackPopupOpenData*>(popupOpenData.get());
    // Read before the data is moved into the base call. Other open data counts as rating 0.
    _rating = data != nullptr ? data->Rating : 0;
    _hasSentFeedbackEvent = false;
    BasePopupController::Show(std::move(popupOpenData));
}

void ShareFeedbackPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // A hide that is already running, or one on a popup that is not shown, must not report a
    // cancellation.
    if (_isShown && !_isHiding) SendCancelledIfNeeded();
    BasePopupController::Hide(std::move(onAnimationComplete), std::move(onHideActionComplete));
}

void ShareFeedbackPopupController::ShareFeedback(std::string_view feedbackText) {
    if (!_hasSentFeedbackEvent) {
        const bool given = UserFeedbackAnalytics::HasFeedback(feedbackText);
        SendFeedbackEvent(given ? UserFeedbackAnalytics::STATUS_GIVEN : UserFeedbackAnalytics::STATUS_CANCELLED, feedbackText);
    }
    Hide(nullptr, nullptr);
}

void ShareFeedbackPopupController::SendFeedbackEvent(std::string_view feedbackStatus, std::string_view feedbackText) {
    // Set before sending, so nothing reached from Send can report this showing twice.
    _hasSentFeedbackEvent = true;
    UserFeedbackAnalytics::Send(GetDataScope(), GetResourcesScope(), feedbackStatus, _rating, feedbackText);
}

void ShareFeedbackPopupController::SendCancelledIfNeeded() {
    if (!_hasSentFeedbackEvent) SendFeedbackEvent(UserFeedbackAnalytics::STATUS_CANCELLED, {});
}
