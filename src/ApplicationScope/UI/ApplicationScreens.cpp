/*
 * Registers five popup controllers with the UI manager's screen registry and defines the UIManager
 * methods that open them. Each opener puts its open data into a shared_ptr, either filled field by
 * field or copied from the caller's object, and passes it to AddPopupQueue with a view name and a
 * priority. The same VIEW_NAME constant serves the registration and the queue call, so the two
 * must stay in step. The two lookups at the end find a reward popup's controller by type instead.
 */
#include "ApplicationScope/UI/ApplicationScreens.h"

#include <memory>

#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopup.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupController.h"
#include "ApplicationScope/UI/DailyDashRewardPopup/DailyDashRewardPopupOpenData.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopup.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupOpenData.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopup.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupOpenData.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopup.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupController.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupOpenData.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"

void ApplicationScreens::Install(UIManager& uiManager) {
    ScreenRegistry& screens = uiManager.Screens();
    // RegisterTemplate is passed as a function address and is not called on this line.
    screens.AddPopup<ShopPopupController>(ShopPopupController::VIEW_NAME, &ShopPopup::RegisterTemplate);
    screens.AddPopup<ShopResultPopupController>(ShopResultPopupController::VIEW_NAME, &ShopResultPopup::RegisterTemplate);
    // Registered with the view name alone; the other four also pass a template function.
    screens.AddPopup<RemoveAdsPopupController>(RemoveAdsPopupController::VIEW_NAME);
    screens.AddPopup<WeekendEventRewardPopupController>(WeekendEventRewardPopupController::VIEW_NAME,
                                                        &WeekendEventRewardPopup::RegisterTemplate);
    screens.AddPopup<DailyDashRewardPopupController>(DailyDashRewardPopupController::VIEW_NAME,
                                                     &DailyDashRewardPopup::RegisterTemplate);
}

// The one flag feeds two fields: true gives the source "gameplay" and OpenedFromGameplay true,
// false gives "main_menu" and false.
void UIManager::ShowShopPopup(bool openedFromGameplay) {
    auto openData = std::make_shared<ShopPopupOpenData>();
    openData->Source = openedFromGameplay ? "gameplay" : "main_menu";
    openData->OpenedFromGameplay = openedFromGameplay;
    // The move leaves openData empty, so every field has to be set before this call.
    AddPopupQueue(ShopPopupController::VIEW_NAME, std::move(openData), PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// The result arrives as a plain int and the cast does not check it, so the caller must pass a
// value of PurchaseResultEnum.
void UIManager::ShowShopResultPopup(int purchaseResult) {
    auto openData = std::make_shared<ShopResultPopupOpenData>();
    openData->Source = "purchase";
    openData->PurchaseResult = static_cast<PurchaseResultEnum>(purchaseResult);
    AddPopupQueue(ShopResultPopupController::VIEW_NAME, std::move(openData), PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

bool UIManager::IsFreePackAvailable() const {
    // dynamic_cast gives null both for a null controller and for one of another type, so either
    // case answers false instead of failing.
    const auto* shop = dynamic_cast<const ShopPopupController*>(GetPopupController(ShopPopupController::VIEW_NAME));
    return shop != nullptr && shop->IsFreePackAvailable();
}

// The caller's data is copied into a new shared object, so a temporary or a local may be passed,
// and later changes to it do not reach the popup.
void UIManager::ShowRemoveAdsPopup(const RemoveAdsPopupOpenData& openData) {
    AddPopupQueue(RemoveAdsPopupController::VIEW_NAME, std::make_shared<RemoveAdsPopupOpenData>(openData),
                  PopupQueueConstants::REMOVE_ADS_POPUP_PRIORITY);
}

void UIManager::ShowDailyDashRewardPopup(const DailyDashRewardPopupOpenData& openData) {
    AddPopupQueue(DailyDashRewardPopupController::VIEW_NAME, std::make_shared<DailyDashRewardPopupOpenData>(openData),
                  PopupQueueConstants::DAILY_DASH_REWARD_POPUP_PRIORITY);
}

// Takes ready-made data and the fixed weekend priority; the overload that takes the service leaves
// the priority to its caller.
void UIManager::ShowWeekendEventRewardPopup(const WeekendEventRewardPopupOpenData& openData) {
    AddPopupQueue(WeekendEventRewardPopupController::VIEW_NAME, std::make_shared<WeekendEventRewardPopupOpenData>(openData),
                  PopupQueueConstants::WEEKEND_EVENT_REWARD_POPUP_PRIORITY);
}

// Filled from the services, for screens that open them at their own flow and priority.
void UIManager::ShowDailyDashRewardPopup(DailyDashService& dailyDashService, const std::string& source, int flow, bool canClaim,
                                         int priority) {
    // The values are read from the service at the time of this call, so the data is a snapshot
    // taken when the popup is queued.
    auto data = std::make_shared<DailyDashRewardPopupOpenData>();
    data->Source = source;
    // Holds the address of the caller's service, not a copy, so the service must live as long as
    // this data is used.
    data->DailyDashService = &dailyDashService;
    data->CurrentProgress = dailyDashService.DisplayedWinCount();
    data->TotalProgress = dailyDashService.CurrentTarget();
    data->RewardValue = dailyDashService.CurrentRewardValue();
    data->CanClaim = canClaim;
    data->Flow = static_cast<DailyDashRewardPopupFlow>(flow);
    AddPopupQueue(DailyDashRewardPopupController::VIEW_NAME, data, priority);
}

void UIManager::ShowWeekendEventRewardPopup(WeekendEventService& weekendEventService, const std::string& source, int flow,
                                            bool canClaim, int priority) {
    auto data = std::make_shared<WeekendEventRewardPopupOpenData>();
    data->Source = source;
    data->WeekendEventService = &weekendEventService;
    // Progress, target and reward all describe the current stage at this moment: 7 items shown
    // against a target of 10 with a reward of 50 are stored as 7, 10 and 50.
    data->CurrentProgress = weekendEventService.DisplayedCollectedCount();
    data->TotalProgress = weekendEventService.CurrentStageTarget();
    data->Reward = weekendEventService.CurrentStageReward();
    data->CanClaim = canClaim;
    // As with the daily dash overload, flow must be a valid value of the popup's flow enum, since
    // the cast accepts any int.
    data->Flow = static_cast<WeekendEventRewardPopupFlow>(flow);
    AddPopupQueue(WeekendEventRewardPopupController::VIEW_NAME, data, priority);
}

DailyDashRewardPopupController* UIManager::GetDailyDashRewardPopupController() const {
    return GetScreen<DailyDashRewardPopupController>();
}
WeekendEventRewardPopupController* UIManager::GetWeekendEventRewardPopupController() const {
    return GetScreen<WeekendEventRewardPopupController>();
}
