#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Core/UISystem/Popup/BasePopupController.h"

class ConnectivityManager;
class IAPManager;
class RemoveAdsPopup;
struct IAPProductData;
struct RewardItemData;

// The one-time removal of advertisements, bought through the store. One purchase at a time;
// every result closes the popup and shows the shop's result. Main thread only.
class RemoveAdsPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "RemoveAdsPopup";

    std::string GetControllerName() const override { return "RemoveAdsPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;
    void Show(std::shared_ptr<IQueueableOpenData> popupOpenData) override;

    void PurchaseRemoveAds();
    // The store's price text, else the catalogue's default price.
    std::string GetProductPrice() const;
    // The first product of the no-ads group; null when the catalogue has none.
    const IAPProductData* GetNoAdsProductData() const;
    void ShowPurchaseResult(int result);
    void OnPurchaseSuccess(const std::string& productId, const std::vector<RewardItemData>& rewards);
    void OnPurchaseFail();
    void OnCloseClicked() { Hide(nullptr, nullptr); }

    bool IsPurchaseInProgress() const { return _isPurchaseInProgress; }
    RemoveAdsPopup* GetRemoveAdsPopup() const { return _removeAdsPopup; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    IAPManager* _iapManager = nullptr;                    // injected when the scope has one
    ConnectivityManager* _connectivityManager = nullptr;  // injected when the scope has one
    RemoveAdsPopup* _removeAdsPopup = nullptr;
    bool _isPurchaseInProgress = false;
};
