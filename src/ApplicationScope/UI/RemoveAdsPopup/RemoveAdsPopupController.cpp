/*
 * Runs the remove-ads offer from showing it to reporting how the purchase ended. PurchaseRemoveAds
 * checks the connection and the product, then hands the product ID to the IAP manager, whose two
 * callbacks lead to OnPurchaseSuccess or OnPurchaseFail. Those, like the early refusals, end in
 * ShowPurchaseResult, which opens the result popup and hides this one. _isPurchaseInProgress is
 * raised just before the store call and lowered by either callback or by Reset.
 */
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupController.h"

#include "ApplicationScope/Data/IAPProductData.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopup.h"
#include "ApplicationScope/UI/RemoveAdsPopup/RemoveAdsPopupOpenData.h"
#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultEnum.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/IAPSystem/IAPGroupType.h"
#include "Core/IAPSystem/IAPManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Log/TavrixLog.h"

void RemoveAdsPopupController::DeclareMembers(InjectionMembers& members) {
    // Both are optional, so the pointers may stay null: without a connectivity manager the
    // connection check is skipped, and without an IAP manager a purchase ends as Failed.
    members.Of<RemoveAdsPopupController, BasePopupController>().InjectOptional(_iapManager).InjectOptional(_connectivityManager);
}

void RemoveAdsPopupController::Initialize() {
    BasePopupController::Initialize();
    _removeAdsPopup = dynamic_cast<RemoveAdsPopup*>(_popup);
}

void RemoveAdsPopupController::Reset() {
    BasePopupController::Reset();
    _removeAdsPopup = nullptr;
    _isPurchaseInProgress = false;
}

void RemoveAdsPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    // Read before the move below empties popupOpenData; the flag is copied out, so data is not
    // touched afterwards.
    const auto* data = dynamic_cast<const RemoveAdsPopupOpenData*>(popupOpenData.get());
    const bool forced = data != nullptr && data->IsForcedShow;
    BasePopupController::Show(std::move(popupOpenData));
    if (!forced) return;
    if (DataScope* dataScope = GetDataScope()) {
        // The forced offer comes once, whatever the player does with it.
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::REMOVE_ADS_POPUP_FORCED_KEY, 1);
        dataScope->GetPlayerPrefsManager().Save();
    }
}

const IAPProductData* RemoveAdsPopupController::GetNoAdsProductData() const {
    const DataScope* data = GetDataScope();
    if (data == nullptr) return nullptr;
    // The list is a local vector of plain pointers, so the product returned is not destroyed along
    // with it.
    const std::vector<const IAPProductData*> products = data->GetIAPProductDataList(IAPGroupType::NoAdsProduct);
    return products.empty() ? nullptr : products.front();
}

std::string RemoveAdsPopupController::GetProductPrice() const {
    const IAPProductData* product = GetNoAdsProductData();
    if (product == nullptr) return {};
    std::string price = _iapManager != nullptr ? _iapManager->GetProductLocalizedPrice(product->ID) : std::string();
    return price.empty() ? product->DefaultPrice : price;
}

void RemoveAdsPopupController::PurchaseRemoveAds() {
    if (_isPurchaseInProgress) return;
    if (_connectivityManager != nullptr && !_connectivityManager->IsConnected()) {
        ShowPurchaseResult(static_cast<int>(PurchaseResultEnum::NoConnection));
        return;
    }
    const IAPProductData* product = GetNoAdsProductData();
    if (product == nullptr || _iapManager == nullptr) {
        TavrixLog::WarningLog("No remove-ads product to buy.", "RemoveAdsPopup");
        ShowPurchaseResult(static_cast<int>(PurchaseResultEnum::Failed));
        return;
    }
    // Raised before the call: should a callback run inside PurchaseProduct, raising it afterwards
    // would leave the flag stuck at true and block later purchases.
    _isPurchaseInProgress = true;
    _iapManager->PurchaseProduct(
        product->ID,
        [this](const std::string& productId, const std::vector<RewardItemData>& rewards) {
            OnPurchaseSuccess(productId, rewards);
        },
        [this] { OnPurchaseFail(); });
}

void RemoveAdsPopupController::OnPurchaseSuccess(const std::string& productId, const std::vector<RewardItemData>& rewards) {
    (void)productId;
    (void)rewards;  // the purchase manager has granted the removal already
    _isPurchaseInProgress = false;
    if (_uiManager != nullptr) _uiManager->RefreshRemoveAdsMenuView();
    ShowPurchaseResult(static_cast<int>(PurchaseResultEnum::Completed));
}

void RemoveAdsPopupController::OnPurchaseFail() {
    _isPurchaseInProgress = false;
    ShowPurchaseResult(static_cast<int>(PurchaseResultEnum::Failed));
}

void RemoveAdsPopupController::ShowPurchaseResult(int result) {
    // Asks for the result popup first and then hides; without a UI manager this popup still
    // closes.
    if (_uiManager != nullptr) _uiManager->ShowShopResultPopup(result);
    Hide(nullptr, nullptr);
}
