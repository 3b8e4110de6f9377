#include "ApplicationScope/UI/ApplicationScreens.h"

#include <memory>

#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupOpenData.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"

void ApplicationScreens::Install(UIManager& uiManager) {
    ScreenRegistry& screens = uiManager.Screens();
    screens.AddPopup<ShopPopupController>(ShopPopupController::VIEW_NAME);
    screens.AddPopup<ShopResultPopupController>(ShopResultPopupController::VIEW_NAME);
    screens.AddPopup<RemoveAdsPopupController>(RemoveAdsPopupController::VIEW_NAME);
}

void UIManager::ShowShopPopup(bool openedFromGameplay) {
    auto openData = std::make_shared<ShopPopupOpenData>();
    openData->Source = openedFromGameplay ? "gameplay" : "main_menu";
    openData->OpenedFromGameplay = openedFromGameplay;
    AddPopupQueue(ShopPopupController::VIEW_NAME, std::move(openData), PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// The shop's free pack is not built yet: nothing is free until it is.
bool UIManager::IsFreePackAvailable() const { return false; }

void UIManager::ShowRemoveAdsPopup(const RemoveAdsPopupOpenData& openData) {
    AddPopupQueue(RemoveAdsPopupController::VIEW_NAME, std::make_shared<RemoveAdsPopupOpenData>(openData),
                  PopupQueueConstants::REMOVE_ADS_POPUP_PRIORITY);
}
