/*
 * Decides what follows the rating question. Closing goes through Hide, which records a dismissal
 * first, while SubmitReview saves the answer and calls the base Hide directly, with the next step
 * as its callback. One flag, cleared at each Show, lets only the first of the two outcomes count.
 */
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupController.h"

#include <memory>

#include "ApplicationScope/Managers/RateUsManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopup.h"
#include "MainMenuScope/UI/RateUsPopup/UserFeedbackAnalytics.h"
#include "MainMenuScope/UI/ShareFeedbackPopup/ShareFeedbackPopupOpenData.h"

void RateUsPopupController::DeclareMembers(InjectionMembers& members) {
    // Optional, so the manager can stay null; the store request checks for that.
    members.Of<RateUsPopupController, BasePopupController>().InjectOptional(_rateUsManager);
}

void RateUsPopupController::Initialize() {
    BasePopupController::Initialize();
    _rateUsPopup = dynamic_cast<RateUsPopup*>(_popup);
}

void RateUsPopupController::Reset() {
    BasePopupController::Reset();
    _rateUsPopup = nullptr;
    _hasSentFeedbackEvent = false;
}

void RateUsPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _hasSentFeedbackEvent = false;
    BasePopupController::Show(std::move(popupOpenData));
}

void RateUsPopupController::Hide(Action onAnimationComplete, Action onHideActionComplete) {
    // Hiding a popup that is not shown, or is already on its way out, must not record a dismissal.
    if (_isShown && !_isHiding) CancelReview();
    BasePopupController::Hide(std::move(onAnimationComplete), std::move(onHideActionComplete));
}

void RateUsPopupController::SubmitReview(int givenStars) {
    if (!_isShown || _isHiding || _hasSentFeedbackEvent) return;
    DataScope* data = GetDataScope();
    if (data != nullptr) {
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::RATE_US_IS_SUBMITTED_KEY, 1);
        // Asked once: a kill right after the tap must not bring the question back.
        data->GetPlayerPrefsManager().Save();
    }
    // Set before hiding, so a second tap on submit or a later CancelReview returns early.
    _hasSentFeedbackEvent = true;
    // The callback runs once the popup is gone, when Reset may have cleared the members, so it
    // captures copies of the pointers and not this.
    UIManager* ui = _uiManager;
    RateUsManager* rateUs = _rateUsManager;
    ResourcesScope* resources = GetResourcesScope();
    auto afterHide = [ui, rateUs, data, resources, givenStars] {
        // The threshold itself counts as a good rating: were it 4, then 3 stars would open the
        // feedback popup and 4 would go on to the store step.
        if (givenStars < RemoteValues::RateUsStarCount) {
            if (ui == nullptr) return;
            ShareFeedbackPopupOpenData openData;
            openData.Source = "RateUsPopupController";
            openData.Rating = givenStars;
            ui->ShowShareFeedbackPopup(openData);
            return;
        }
        UserFeedbackAnalytics::Send(data, resources, UserFeedbackAnalytics::STATUS_NATIVE, givenStars, {});
        // The remote switch stops only the store request; the event above is sent either way.
        if (RemoteValues::RateUsSendStore && rateUs != nullptr) rateUs->RequestStoreReview();
    };
    BasePopupController::Hide(std::move(afterHide), nullptr);
}

void RateUsPopupController::CancelReview() {
    // A submitted rating or an earlier dismissal has already settled this showing.
    if (_hasSentFeedbackEvent) return;
    DataScope* data = GetDataScope();
    if (data != nullptr) {
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::RATE_US_LAST_SHOWN_LEVEL_KEY, data->GetCurrentLevel());
        // Declined for this level: a kill right after must not ask again.
        data->SaveUnlessLevelMoveWaits();
    }
    _hasSentFeedbackEvent = true;
    UserFeedbackAnalytics::Send(data, GetResourcesScope(), UserFeedbackAnalytics::STATUS_DISMISSED, 0, {});
}
