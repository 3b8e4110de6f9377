#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "engine/core/Event.h"
#include "services/Store/IStoreService.h"

class TimeManager;
class InjectionMembers;
struct IAPProductData;
struct IAPProductDataJsonObject;
struct RewardItemData;

// In-app purchases through the platform store. Start-up connects in the background (retrying
// while offline) and registers the catalogue; a purchase is granted only once its receipt
// verifies, and its grant, receipt and purchase count reach the disk in one commit, before the
// store is told the order is done. Main thread only.
class IAPManager final : public VorelManager {
public:
    static constexpr double INITIALIZATION_TIME_OUT_SPAN_IN_MINUTES = 2.0;
    static constexpr double RETRY_INTERVAL_SECONDS = 5.0;
    static constexpr const char* TAG = "IAP";

    using Action = std::function<void()>;
    // The product id and the product's reward items (possibly empty).
    using PurchaseSuccess = std::function<void(const std::string& productId, const std::vector<RewardItemData>& rewards)>;

    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    // ---- queries ----
    // The store is connected and its products are fetched.
    bool IsInitialized() const;
    // The store's price text ("1,99 €"); empty when the product is unknown or the store is not
    // ready (the second is logged).
    std::string GetProductLocalizedPrice(const std::string& productId) const;
    // The catalogue's default price; empty when the id is unknown or the store is not ready.
    std::string GetProductDefaultPrice(const std::string& productId) const;
    bool IsStarterPackPurchased() const;
    bool IsStarterPackAvailable() const { return !IsStarterPackPurchased(); }
    bool IsStarterPackActive() const;
    // The catalogue as registered with the store; null until the store connects.
    const IAPProductDataJsonObject* ProductsData() const { return _productsData.get(); }
    // "test" in development builds; release builds use the store's production environment.
    static const char* StoreEnvironment();

    // ---- commands ----
    // Buys a product. onSuccess runs once the purchase is granted (or at once for a
    // non-consumable the store reports owned, granting nothing again); onFail runs when the
    // store is not ready, does not sell the product, or the purchase fails or does not verify.
    // A deferred purchase calls neither until the store decides. A new call replaces the
    // callbacks of one still in progress.
    void PurchaseProduct(const std::string& productId, PurchaseSuccess onSuccess, Action onFail);
    // Gets an owned remove-ads back (flag stored, banner removed, the player counted as a
    // purchaser) and then runs onRestoreSuccess; nothing owned calls nothing back. When the
    // store is not ready or cannot list the purchases, onRestoreFailed runs (the screens say so).
    void RestorePurchases(Action onRestoreSuccess, Action onRestoreFailed = {});

    // ---- store events ----
    void OnStoreConnected();
    void OnStoreDisconnected(const std::string& description);
    void OnProductsFetched(const std::vector<services::StoreProduct>& products);
    void OnProductsFetchFailed(const services::StoreProductFetchFailure& failure);
    void OnPurchasesFetched(const services::StorePurchases& purchases);
    void OnPurchasesFetchFailed(const std::string& description);
    void OnPurchasePending(const services::StoreOrder& order);
    void OnPurchaseConfirmed(const services::StoreConfirmation& confirmation);
    void OnPurchaseFailed(const services::StoreFailedOrder& failedOrder);
    void OnPurchaseDeferred(const services::StoreOrder& order);

    // A purchase was granted (product id): the screens that show coins refresh.
    engine::Event<std::string> OnPurchaseGranted;

private:
    void StartServices();
    void InitializePurchasing();
    void DisconnectHandlers();
    std::vector<services::StoreProductDefinition> GetCatalog();
    void RetryInitializationOnConnectivity(double limitMinutes);
    engine::Routine RetryRoutine(double limitSeconds, std::shared_ptr<bool> cancelled);
    void CancelRetry();
    const IAPProductData* FindCatalogueProduct(const std::string& productId) const;
    bool IsTransactionGranted(const std::string& transactionId) const;
    void GrantOrder(const services::StoreOrder& order, const IAPProductData* product, const services::StoreProduct* storeProduct);
    void ApplyNonConsumablePurchase(const std::string& productId, bool shouldSendAnalyticsEvent);
    void RestoreIAPItems(const Action& onRestoreSuccess);
    void FailPurchaseInProgress();

    TimeManager* _timeManager = nullptr;  // injected
    std::shared_ptr<const IAPProductDataJsonObject> _productsData;
    services::IStoreController* _storeController = nullptr;
    struct Connections;
    std::shared_ptr<Connections> _connections;
    bool _isStoreConnected = false;
    bool _areProductsFetched = false;
    std::set<std::string> _ownedProductIds;
    std::shared_ptr<bool> _connectivityCts;  // set true to cancel the running retry
    std::shared_ptr<VorelTask> _retryTask;
    std::shared_ptr<VorelTask> _startTask;
    PurchaseSuccess _onPurchaseSuccess;
    Action _onPurchaseFail;
    std::string _productId;
    // A restore on Android asks the store for the purchases first and finishes when they come.
    Action _onRestoreSuccess;
    Action _onRestoreFailed;
    bool _isRestoring = false;
};
