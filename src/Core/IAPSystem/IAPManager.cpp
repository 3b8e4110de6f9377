#include "Core/IAPSystem/IAPManager.h"

#include <fmt/format.h>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/IAPSystem/IAPGroupType.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "services/Store/IStoreService.h"

void IAPManager::Initialize() {
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask = GetNewTask([this] { return ConnectRoutine(); });
    _connectTask->Start();
}

void IAPManager::Reset() {
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask.reset();
    _isStoreConnected = false;
    _catalogProductCount = 0;
}

engine::Routine IAPManager::ConnectRoutine() {
    // The store answers in a later frame; start-up must not wait for it.
    co_await engine::NextFrame();
    const DataScope* dataScope = GetDataScope();
    _catalogProductCount = 0;
    if (dataScope != nullptr) {
        for (IAPGroupType group :
             {IAPGroupType::Pack, IAPGroupType::Bundle, IAPGroupType::NoAdsProduct, IAPGroupType::StarterPackProduct}) {
            _catalogProductCount += static_cast<int>(dataScope->GetIAPProductDataList(group).size());
        }
    }
    _isStoreConnected = true;
    TavrixLog::Log("Store connected.", "IAP");
}

void IAPManager::RestorePurchases(Action onRestoreSuccess, Action onRestoreFailed) {
    services::IStoreService& store = services::IStoreService::Current();
    if (!store.IsReady()) {
        TavrixLog::WarningLog("Restore purchases: the store is not ready.", "IAP");
        if (onRestoreFailed) onRestoreFailed();
        return;
    }
    store.RestorePurchases([this, onRestoreSuccess = std::move(onRestoreSuccess), onRestoreFailed = std::move(onRestoreFailed)](
                               bool success, std::vector<std::string> ownedProductIds) {
        if (!success) {
            TavrixLog::WarningLog("Restore purchases failed.", "IAP");
            if (onRestoreFailed) onRestoreFailed();
            return;
        }
        ApplyRestoredProducts(ownedProductIds);
        TavrixLog::Log(fmt::format("Purchases restored: {0} owned.", ownedProductIds.size()), "IAP", TavrixLogType::IAP);
        if (onRestoreSuccess) onRestoreSuccess();
    });
}

void IAPManager::ApplyRestoredProducts(const std::vector<std::string>& ownedProductIds) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    bool ownsRemoveAds = false;
    for (const IAPProductData* product : dataScope->GetIAPProductDataList(IAPGroupType::NoAdsProduct)) {
        for (const std::string& owned : ownedProductIds)
            ownsRemoveAds = ownsRemoveAds || (product != nullptr && product->ID == owned);
    }
    if (!ownsRemoveAds) return;
    {
        // The no-ads flag and the purchaser mark reach the disk together.
        DataScope::Booking booking(dataScope);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::IS_REMOVE_ADS_PLAYER_KEY, 1);
        dataScope->UpdatePlayerConfig(PlayerConfigKeyConstants::PURCHASER_REWARDED_OFF_KEY, 1);
        dataScope->GetPlayerPrefsManager().Save();
    }
    AdvertisementManager::TryDestroyBanner();
}
