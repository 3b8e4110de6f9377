/*
 * Runs in-app purchases against the store controller, from connecting to booking what was paid
 * for. Events drive the chain: StartServices leads to InitializePurchasing, then OnStoreConnected,
 * OnProductsFetched and OnPurchasesFetched, and a failure up to the product fetch starts a
 * connectivity retry. PurchaseProduct keeps one request in _productId and two callbacks, and its
 * outcome comes back through OnPurchasePending or OnPurchaseFailed. OnPurchasePending verifies,
 * grants and confirms, in that order. GetCatalog leaves a snapshot in _productsData that the
 * lookups and grants read, so it has to run before them.
 */
#include "Core/IAPSystem/IAPManager.h"

#include <fmt/format.h>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/IAPSystem/IAPGroupType.h"
#include "Core/IAPSystem/IAPReceiptVerifier.h"
#include "Core/IAPSystem/PriceText.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/LifetimeToken.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {
constexpr TavrixLogType LOG_TYPE = TavrixLogType::IAP;

void Log(std::string_view message) { TavrixLog::Log(message, IAPManager::TAG, LOG_TYPE); }
void Warn(std::string_view message) { TavrixLog::WarningLog(message, IAPManager::TAG); }
void Error(std::string_view message) { TavrixLog::ErrorLog(message, IAPManager::TAG); }

// Pads to fixed widths, so month 3 is written 03 and hour 7 is written 07. No offset is applied
// here and no zone is written.
std::string PurchaseDate(int64_t localSeconds) {
    const engine::DateTime t = engine::DateTimeFromUnixSeconds(localSeconds);
    return fmt::format("{0:04}-{1:02}-{2:02} {3:02}:{4:02}:{5:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}
}  // namespace

// The ten subscriptions to the store controller, dropped together.
struct IAPManager::Connections {
    engine::Event<>::Connection connected;
    engine::Event<std::string>::Connection disconnected;
    engine::Event<std::vector<services::StoreProduct>>::Connection productsFetched;
    engine::Event<services::StoreProductFetchFailure>::Connection productsFetchFailed;
    engine::Event<services::StorePurchases>::Connection purchasesFetched;
    engine::Event<std::string>::Connection purchasesFetchFailed;
    engine::Event<services::StoreOrder>::Connection pending;
    engine::Event<services::StoreConfirmation>::Connection confirmed;
    engine::Event<services::StoreFailedOrder>::Connection failed;
    engine::Event<services::StoreOrder>::Connection deferred;
    engine::LifetimeToken lifetime;  // the start and connect answers
};

// TimeManager is a required dependency: the injection pass throws when the scope has not
// registered one.
void IAPManager::DeclareMembers(InjectionMembers& members) { members.Of<IAPManager, VorelManager>().Inject(_timeManager); }

// Fixed at build time. The same string goes to StartServices and to the receipt check in
// OnPurchasePending, so both work against one environment.
const char* IAPManager::StoreEnvironment() {
#if defined(LETTERBREAK_RELEASE)
    return "production";
#else
    return "test";
#endif
}

// ---- lifecycle ----

void IAPManager::Initialize() {
    VorelManager::Initialize();
    StartServices();
}

void IAPManager::Reset() {
    // The retry is stopped first, as its routine could otherwise call InitializePurchasing and
    // subscribe again after the handlers are gone. Purchase and restore callbacks still waiting
    // are dropped without being called. _connections itself stays allocated for the next
    // StartServices.
    CancelRetry();
    _retryTask.reset();
    DisconnectHandlers();
    _storeController = nullptr;
    _isStoreConnected = false;
    _areProductsFetched = false;
    _ownedProductIds.clear();
    _productsData.reset();
    _onPurchaseSuccess = nullptr;
    _onPurchaseFail = nullptr;
    _productId.clear();
    _onRestoreSuccess = nullptr;
    _onRestoreFailed = nullptr;
    _isRestoring = false;
}

void IAPManager::StartServices() {
    // InitializePurchasing dereferences _connections without a check, so it must exist before the
    // services can answer. After a Reset the existing object is used again.
    if (_connections == nullptr) _connections = std::make_shared<Connections>();
    const std::string environment = StoreEnvironment();
    Log(fmt::format("Starting the store services in environment: {0}", environment));
    // Start-up does not wait for the store: its answer comes in a later frame.
    services::IStoreService::Current().StartServices(
        environment, _connections->lifetime.Guard([this](std::optional<std::string> error) {
            if (error) {
                Error(fmt::format("Store services failed to start: {0}", *error));
                RetryInitializationOnConnectivity(INITIALIZATION_TIME_OUT_SPAN_IN_MINUTES);
                return;
            }
            Log("Store services started.");
            InitializePurchasing();
        }));
}

void IAPManager::InitializePurchasing() {
    Log("Initializing purchasing...");
    // This method runs again on each retry. Without dropping the old subscriptions first, one
    // store event could reach the same handler twice and, for a pending order, be processed twice.
    // Both state flags go back to false, so IsInitialized stays false until the store has
    // connected and delivered its products anew.
    DisconnectHandlers();
    _isStoreConnected = false;
    _areProductsFetched = false;
    _storeController = &services::IStoreService::Current().Controller();
    Connections& c = *_connections;
    c.connected = _storeController->OnStoreConnected.Subscribe([this] { OnStoreConnected(); });
    c.disconnected = _storeController->OnStoreDisconnected.Subscribe([this](const std::string& d) { OnStoreDisconnected(d); });
    c.productsFetched = _storeController->OnProductsFetched.Subscribe(
        [this](const std::vector<services::StoreProduct>& p) { OnProductsFetched(p); });
    c.productsFetchFailed = _storeController->OnProductsFetchFailed.Subscribe(
        [this](const services::StoreProductFetchFailure& f) { OnProductsFetchFailed(f); });
    c.pending = _storeController->OnPurchasePending.Subscribe([this](const services::StoreOrder& o) { OnPurchasePending(o); });
    c.confirmed =
        _storeController->OnPurchaseConfirmed.Subscribe([this](const services::StoreConfirmation& o) { OnPurchaseConfirmed(o); });
    c.failed = _storeController->OnPurchaseFailed.Subscribe([this](const services::StoreFailedOrder& o) { OnPurchaseFailed(o); });
    c.deferred = _storeController->OnPurchaseDeferred.Subscribe([this](const services::StoreOrder& o) { OnPurchaseDeferred(o); });
    c.purchasesFetched =
        _storeController->OnPurchasesFetched.Subscribe([this](const services::StorePurchases& p) { OnPurchasesFetched(p); });
    c.purchasesFetchFailed =
        _storeController->OnPurchasesFetchFailed.Subscribe([this](const std::string& d) { OnPurchasesFetchFailed(d); });
    // Connecting comes after all the subscriptions, so an event raised during the call already
    // finds its handler. Success needs no work in this answer because OnStoreConnected carries the
    // chain on.
    _storeController->Connect(c.lifetime.Guard([this](std::optional<std::string> error) {
        if (!error) return;
        Error(fmt::format("Store connection failed: {0}", *error));
        RetryInitializationOnConnectivity(INITIALIZATION_TIME_OUT_SPAN_IN_MINUTES);
    }));
}

void IAPManager::DisconnectHandlers() {
    if (_connections == nullptr) return;
    Connections& c = *_connections;
    c.connected.Disconnect();
    c.disconnected.Disconnect();
    c.productsFetched.Disconnect();
    c.productsFetchFailed.Disconnect();
    c.purchasesFetched.Disconnect();
    c.purchasesFetchFailed.Disconnect();
    c.pending.Disconnect();
    c.confirmed.Disconnect();
    c.failed.Disconnect();
    c.deferred.Disconnect();
    // The start, connect and iOS restore answers are guarded by this token instead of being held
    // as connections, so it is renewed together with the disconnects.
    c.lifetime.Renew();
}

// Builds the list for the store and, as a side effect, the _productsData snapshot. It copies the
// products out of the data scope, so the snapshot does not depend on the scope's own lists.
std::vector<services::StoreProductDefinition> IAPManager::GetCatalog() {
    Log("Creating product catalog...");
    std::vector<services::StoreProductDefinition> definitions;
    const DataScope* dataScope = GetDataScope();
    IAPProductDataJsonObject catalogue;
    if (dataScope != nullptr) {
        auto copy = [&](IAPGroupType group) {
            std::vector<IAPProductData> products;
            for (const IAPProductData* product : dataScope->GetIAPProductDataList(group)) {
                if (product != nullptr) products.push_back(*product);
            }
            return products;
        };
        catalogue.IAPProductPackDataList = copy(IAPGroupType::Pack);
        catalogue.IAPProductBundleDataList = copy(IAPGroupType::Bundle);
        // The no-ads and starter-pack groups stand for a single product each: with two entries in
        // the group, the first is used and the second is ignored.
        if (auto noAds = copy(IAPGroupType::NoAdsProduct); !noAds.empty()) catalogue.NoAdsProductData = noAds.front();
        if (auto starter = copy(IAPGroupType::StarterPackProduct); !starter.empty())
            catalogue.StarterPackProductData = starter.front();
    }
    auto add = [&definitions](const IAPProductData& product) {
        // Any type other than NonConsumable is announced to the store as Consumable.
        definitions.push_back({product.ID, product.Type == ProductType::NonConsumable ? services::StoreProductType::NonConsumable
                                                                                      : services::StoreProductType::Consumable});
    };
    for (const IAPProductData& product : *catalogue.IAPProductPackDataList) add(product);
    for (const IAPProductData& product : *catalogue.IAPProductBundleDataList) add(product);
    if (catalogue.NoAdsProductData) add(*catalogue.NoAdsProductData);
    if (catalogue.StarterPackProductData) add(*catalogue.StarterPackProductData);
    // Replaced on every store connection. FindCatalogueProduct returns pointers into this object,
    // so they should not be kept across a reconnect.
    _productsData = std::make_shared<const IAPProductDataJsonObject>(std::move(catalogue));
    return definitions;
}

// ---- connection retry ----

void IAPManager::RetryInitializationOnConnectivity(double limitMinutes) {
    Log("Starting connectivity retry for purchasing initialization.");
    // The former routine is cancelled through its own flag before a new flag is made. Each routine
    // holds the flag it was started with, so clearing the way for the new one cannot bring the old
    // one back to life.
    CancelRetry();
    _connectivityCts = std::make_shared<bool>(false);
    // A limit of 2 minutes becomes 120 seconds, compared with real time in RetryRoutine.
    const double limitSeconds = limitMinutes * 60.0;
    std::shared_ptr<bool> cancelled = _connectivityCts;
    _retryTask = GetNewTask([this, limitSeconds, cancelled] { return RetryRoutine(limitSeconds, cancelled); });
    _retryTask->Start();
}

engine::Routine IAPManager::RetryRoutine(double limitSeconds, std::shared_ptr<bool> cancelled) {
    // Real time: the limit runs on while an advertisement holds the game's clock.
    const double start = engine::Time::RealtimeSinceStartup();
    // The limit is tested before each wait, so the last wait may run past it by up to one
    // interval. The wait also comes before the first network check, which means even a device that
    // is online waits one interval before purchasing is initialised.
    while (!*cancelled && engine::Time::RealtimeSinceStartup() - start <= limitSeconds) {
        co_await engine::WaitForSecondsRealtime(static_cast<float>(RETRY_INTERVAL_SECONDS));
        // The flag is read again because CancelRetry may have run while the routine was suspended.
        if (*cancelled) {
            Log("Retry operation canceled.");
            co_return;
        }
        if (engine::net::NetworkStatus::IsReachable()) {
            Log("Internet connectivity restored. Initializing purchasing...");
            // The routine ends once it has handed over. If this attempt fails too, the failure
            // handlers start a new routine with a full time limit.
            InitializePurchasing();
            co_return;
        }
        Log("Still offline. Retrying in 5 seconds...");
    }
    if (*cancelled) {
        Log("Retry operation canceled.");
        co_return;
    }
    Log("Initialization retries exceeded timeout period. Aborting.");
    *cancelled = true;
}

void IAPManager::CancelRetry() {
    // The flag covers a routine that resumes anyway, and Stop ends the task itself. Both pointers
    // may be null when no retry has been started yet.
    if (_connectivityCts != nullptr) *_connectivityCts = true;
    if (_retryTask != nullptr) _retryTask->Stop();
}

// ---- queries ----

bool IAPManager::IsInitialized() const { return _storeController != nullptr && _isStoreConnected && _areProductsFetched; }

// An empty string means either that purchasing is not initialised or that the store does not know
// the product; just the first case is logged.
std::string IAPManager::GetProductLocalizedPrice(const std::string& productId) const {
    if (!IsInitialized()) {
        Warn("Cannot get the localized price: purchasing is not initialized.");
        return {};
    }
    const services::StoreProduct* product = _storeController->GetProductById(productId);
    return product != nullptr ? product->LocalizedPriceString : std::string();
}

// The text comes from the catalogue snapshot, not from the store, yet it is withheld until the
// store is ready, in step with GetProductLocalizedPrice.
std::string IAPManager::GetProductDefaultPrice(const std::string& productId) const {
    if (!IsInitialized()) return {};
    const IAPProductData* product = FindCatalogueProduct(productId);
    return product != nullptr ? product->DefaultPrice : std::string();
}

bool IAPManager::IsStarterPackPurchased() const {
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr && dataScope->GetPlayerConfig(Keys::STARTER_PACK_PURCHASED_KEY) == 1;
}

// The offer ends only when both conditions hold: the end date has passed and the player is a
// purchaser. With an end date of 1000, a purchaser still sees it at 1000 and loses it at 1001,
// while a player who has not bought anything keeps it at 1001. Without a data scope or a clock it
// counts as active.
bool IAPManager::IsStarterPackActive() const {
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || _timeManager == nullptr) return true;
    const int64_t endDate = dataScope->GetPlayerConfig(Keys::STARTER_PACK_END_DATE_KEY);
    return !(_timeManager->GetTime() > endDate && dataScope->IsPlayerPurchaser());
}

// Searches packs, then bundles, then the two single products, and the first match wins. Null means
// that the ID is unknown or that GetCatalog has not run yet. The pointer refers into _productsData
// and is not owned by the caller.
const IAPProductData* IAPManager::FindCatalogueProduct(const std::string& productId) const {
    if (!_productsData) return nullptr;
    for (const auto* list : {&_productsData->IAPProductPackDataList, &_productsData->IAPProductBundleDataList}) {
        if (!*list) continue;
        for (const IAPProductData& product : **list) {
            if (product.ID == productId) return &product;
        }
    }
    for (const auto* single : {&_productsData->NoAdsProductData, &_productsData->StarterPackProductData}) {
        if (*single && (*single)->ID == productId) return &**single;
    }
    return nullptr;
}

// ---- buying ----

void IAPManager::PurchaseProduct(const std::string& productId, PurchaseSuccess onSuccess, Action onFail) {
    // The request is stored before any check because FailPurchaseInProgress takes the callback
    // from these fields. There is room for one purchase: a second call replaces the first one's
    // callbacks without calling them.
    _productId = productId;
    _onPurchaseSuccess = std::move(onSuccess);
    _onPurchaseFail = std::move(onFail);
    if (!IsInitialized()) {
        Warn(fmt::format("Purchase attempt failed for ProductID: {0} - purchasing is not initialized.", productId));
        FailPurchaseInProgress();
        return;
    }
    const services::StoreProduct* product = _storeController->GetProductById(productId);
    if (product == nullptr) {
        Warn(fmt::format("Purchase attempt failed for ProductID: {0} - product is not recognized by the store.", productId));
        FailPurchaseInProgress();
        return;
    }
    // A non-consumable already owned is not bought again. Its effect is applied once more without
    // the analytics event, and success is reported with the catalogue's rewards, though no
    // inventory items are booked on this path. So a player who owns the no-ads product and taps it
    // again gets the flag set to 1 and onSuccess called, with no store dialog requested.
    if (product->Definition.Type == services::StoreProductType::NonConsumable && _ownedProductIds.count(productId) > 0) {
        ApplyNonConsumablePurchase(productId, false);
        const IAPProductData* catalogue = FindCatalogueProduct(productId);
        const std::vector<RewardItemData> rewards =
            catalogue != nullptr && catalogue->RewardItemData ? *catalogue->RewardItemData : std::vector<RewardItemData>{};
        // The callbacks stay kept until the next purchase, as a store answer could still come.
        PurchaseSuccess callback = _onPurchaseSuccess;
        // Called through a copy, as the callback may itself start another purchase and overwrite
        // the member while it runs.
        if (callback) callback(productId, rewards);
        return;
    }
    if (product->AvailableToPurchase) {
        // The call only starts the purchase. _productId and the callbacks stay set until
        // OnPurchasePending or OnPurchaseFailed settles them.
        _storeController->Purchase(productId);
        Log("Purchase started for ProductID: " + productId);
        return;
    }
    Warn("Purchase attempt failed for ProductID: " + productId + " - not available for purchase.");
    FailPurchaseInProgress();
}

void IAPManager::FailPurchaseInProgress() {
    // The callback is moved out and the state cleared before it is called. If it starts a new
    // purchase at once, clearing afterwards would wipe that new request. With no purchase in
    // progress there is nothing to call.
    Action onFail = std::move(_onPurchaseFail);
    _onPurchaseFail = nullptr;
    _onPurchaseSuccess = nullptr;
    _productId.clear();
    if (onFail) onFail();
}

// Receipts are stored under numbered keys starting at 1, so a count of 3 means suffixes 1, 2 and 3
// are read. An empty transaction ID cannot be matched and is reported as not granted.
bool IAPManager::IsTransactionGranted(const std::string& transactionId) const {
    const DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || transactionId.empty()) return false;
    const int count = dataScope->GetPlayerConfig(Keys::IAP_RECEIPT_ID_KEY);
    for (int i = 1; i <= count; ++i) {
        const std::string text = dataScope->GetPlayerPrefsManager().GetString(DataScope::RECEIPT_PREFS_KEY + std::to_string(i));
        // An empty or unreadable slot is passed over instead of ending the search, since later
        // slots may hold the receipt. RestoreIAPItems can set the count to 1 without storing one.
        if (text.empty()) continue;
        if (auto receipt = JsonRecordUtility::TryParse<IAPReceipt>(text); receipt && receipt->TransactionId == transactionId)
            return true;
    }
    return false;
}

// Handles every order that is paid but not finished, whether it was asked for in this session or
// left open earlier. Granting comes before confirming: a confirmed order is finished for the
// store, so confirming first could lose the reward if the game stopped in between. In the order
// used here such a stop brings the order back, and IsTransactionGranted keeps it from being paid
// out twice.
void IAPManager::OnPurchasePending(const services::StoreOrder& order) {
    const std::string* firstProduct = order.FirstProductId();
    if (firstProduct == nullptr) {
        Error("Pending order has no product. Confirming to avoid a stuck transaction.");
        if (_storeController != nullptr) _storeController->ConfirmPurchase(order);
        return;
    }
    const std::string productId = *firstProduct;
    Log("Processing pending purchase: " + productId);
    // Worked out now because the steps below clear _productId. With a purchase of "a" waiting, an
    // order for "b" is still granted and confirmed, but the callbacks of "a" are left alone.
    const bool inProgress = productId == _productId;

    // Nothing is granted on a receipt the store did not sign for this very order. The order is
    // left open: a genuine one comes again with a good receipt.
    const IAPReceiptVerifier::Result verified =
        IAPReceiptVerifier::FromSettings().Verify(order.Info.Receipt, productId, order.Info.TransactionId, StoreEnvironment());
    if (verified != IAPReceiptVerifier::Result::Valid) {
        Error(fmt::format("Receipt verification failed for ProductID: {0} - {1}", productId,
                          IAPReceiptVerifier::ToString(verified)));
        TavrixAnalytics::SendEvent("in_app_purchase_failed",
                                   {{"product_id", productId}, {"failure_description", "receipt_not_verified"}});
        if (inProgress) FailPurchaseInProgress();
        return;
    }
    // The same transaction twice (a replay, or an order granted just before a kill and not yet
    // confirmed) is finished with the store and granted nothing.
    if (IsTransactionGranted(order.Info.TransactionId)) {
        Warn(fmt::format("Transaction already granted, confirming only: {0} ({1})", order.Info.TransactionId, productId));
        // The waiting purchase ends through onFail, not onSuccess, as this order adds nothing to
        // what the player already has.
        if (inProgress) FailPurchaseInProgress();
        if (_storeController != nullptr) _storeController->ConfirmPurchase(order);
        return;
    }

    // Either pointer may be null. Without a catalogue product no items are given, but the receipt
    // is still stored; without a store product the receipt has an empty price and currency.
    const IAPProductData* product = FindCatalogueProduct(productId);
    const services::StoreProduct* storeProduct =
        _storeController != nullptr ? _storeController->GetProductById(productId) : nullptr;
    GrantOrder(order, product, storeProduct);
    // From now on PurchaseProduct takes the already-owned path for this product, without waiting
    // for the next purchase fetch.
    if (product != nullptr && product->Type == ProductType::NonConsumable) _ownedProductIds.insert(productId);

    if (inProgress) {
        // Moved out and cleared before the call, so that the callback can start the next purchase
        // without losing its state. The rewards passed on are for the caller's use; GrantOrder has
        // already booked them.
        PurchaseSuccess onSuccess = std::move(_onPurchaseSuccess);
        _onPurchaseSuccess = nullptr;
        _onPurchaseFail = nullptr;
        _productId.clear();
        const std::vector<RewardItemData> rewards =
            product != nullptr && product->RewardItemData ? *product->RewardItemData : std::vector<RewardItemData>{};
        if (onSuccess) onSuccess(productId, rewards);
    }
    // Raised for orders without a waiting purchase as well, which makes it the way to learn of a
    // grant that no callback reports.
    OnPurchaseGranted.Invoke(productId);

    TavrixAnalytics::SendIAPEvent("in_app_purchase", productId, order.Info.TransactionId,
                                  storeProduct != nullptr ? storeProduct->LocalizedPrice : 0.0,
                                  storeProduct != nullptr ? storeProduct->IsoCurrencyCode : std::string());
    if (_storeController != nullptr) _storeController->ConfirmPurchase(order);
}

// Writes everything the order brings into the player's data. The caller must have checked that the
// order has a first product, as it is dereferenced here, and that the transaction was not granted
// before, as this method does not look.
void IAPManager::GrantOrder(const services::StoreOrder& order, const IAPProductData* product,
                            const services::StoreProduct* storeProduct) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr) return;
    const std::string& productId = *order.FirstProductId();
    // The items, the product's effect, the receipt (which makes the transaction granted), the
    // purchase count and the revenue: one commit, so a kill leaves all of it or none of it.
    DataScope::Booking booking(dataScope);
    if (product != nullptr && product->RewardItemData) {
        for (const RewardItemData& item : *product->RewardItemData)
            dataScope->UpdateInventoryItemAmount(static_cast<int>(item.ItemType), item.Value, "shop");
    }
    // This opens a second Booking while the outer one is still open, so the single commit relies
    // on bookings nesting. For the no-ads product the banner is also removed here, before the
    // receipt is written.
    if (product != nullptr && product->Type == ProductType::NonConsumable) ApplyNonConsumablePurchase(productId, true);

    IAPReceipt receipt;
    receipt.TransactionId = order.Info.TransactionId;
    receipt.ProductId = productId;
    receipt.LocalizedPrice = storeProduct != nullptr ? storeProduct->LocalizedPriceString : std::string();
    receipt.CurrencyCode = storeProduct != nullptr ? storeProduct->IsoCurrencyCode : std::string();
    receipt.Receipt = order.Info.Receipt;
    // Falls back to the static clock when no TimeManager was injected, so the receipt has a date
    // either way.
    receipt.PurchaseDate = PurchaseDate(_timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic());
    dataScope->InsertIAPReceipt(receipt);

    // Revenue is booked in the catalogue's currency, read with every digit whatever its form.
    const std::string defaultPrice = product != nullptr ? product->DefaultPrice : std::string();
    const std::optional<double> amount = PriceText::ParseAmount(defaultPrice);
    // An unreadable price does not hold up the order: the amount is booked as 0.0 and the items
    // and receipt are kept.
    if (!amount) Warn(fmt::format("No revenue booked for ProductID: {0} - unreadable price \"{1}\"", productId, defaultPrice));
    dataScope->UpdateRevenueValue(Keys::IAP_REVENUE_KEY, amount.value_or(0.0));
    dataScope->GetPlayerPrefsManager().Save();
}

// Sets the lasting flag of the starter pack or the no-ads product; any other product ID passes
// through without effect. A fresh grant sends the analytics event, while the already-owned path in
// PurchaseProduct passes false so that one purchase is not reported again on every tap.
void IAPManager::ApplyNonConsumablePurchase(const std::string& productId, bool shouldSendAnalyticsEvent) {
    DataScope* dataScope = GetDataScope();
    if (dataScope == nullptr || !_productsData) return;
    if (_productsData->StarterPackProductData && productId == _productsData->StarterPackProductData->ID) {
        if (shouldSendAnalyticsEvent) TavrixAnalytics::SendEvent("starter_pack_offer_purchased");
        DataScope::Booking booking(dataScope);
        dataScope->UpdatePlayerConfig(Keys::STARTER_PACK_PURCHASED_KEY, 1);
        dataScope->GetPlayerPrefsManager().Save();
    } else if (_productsData->NoAdsProductData && productId == _productsData->NoAdsProductData->ID) {
        if (shouldSendAnalyticsEvent) TavrixAnalytics::SendEvent("no_ads_offer_purchased");
        {
            DataScope::Booking booking(dataScope);
            dataScope->UpdatePlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY, 1);
            dataScope->GetPlayerPrefsManager().Save();
        }
        // Called after the inner block has closed its Booking, so the flag is written before the
        // banner goes.
        AdvertisementManager::TryDestroyBanner();
    }
}

// Reports the failure and ends the purchase in progress if it may be the one that failed. A failed
// order that names no product cannot be told apart from it, so it ends the purchase as well;
// otherwise the caller could wait without an answer.
void IAPManager::OnPurchaseFailed(const services::StoreFailedOrder& failedOrder) {
    const std::string* productId = failedOrder.Order.FirstProductId();
    if (productId != nullptr) {
        TavrixAnalytics::SendEvent("in_app_purchase_failed",
                                   {{"product_id", *productId}, {"failure_description", failedOrder.Details}});
    }
    Log(fmt::format("Purchase failed: {0}, Reason: {1}, Description: {2}", productId != nullptr ? *productId : std::string(),
                    services::ToString(failedOrder.Reason), failedOrder.Details));
    // A failure of another product's order (one left open earlier) does not end this one.
    if (productId == nullptr || _productId.empty() || *productId == _productId) FailPurchaseInProgress();
}

// Leaves _productId and the callbacks in place. If approval comes later in the session and no
// other purchase has replaced them, OnPurchasePending still ends in onSuccess.
void IAPManager::OnPurchaseDeferred(const services::StoreOrder& order) {
    const std::string* productId = order.FirstProductId();
    Log("Purchase deferred (awaiting approval): " + (productId != nullptr ? *productId : std::string()));
}

// Only logs, because the reward was booked before ConfirmPurchase was called. A failed
// confirmation takes nothing back.
void IAPManager::OnPurchaseConfirmed(const services::StoreConfirmation& confirmation) {
    const std::string* productId = confirmation.Order.FirstProductId();
    if (confirmation.Confirmed) {
        Log("Purchase confirmed: " + (productId != nullptr ? *productId : std::string()));
    } else {
        Warn(fmt::format("Purchase confirmation failed: {0} - {1}", confirmation.Reason, confirmation.Details));
    }
}

// ---- connection chain ----

void IAPManager::OnStoreConnected() {
    _isStoreConnected = true;
    Log("Store connected. Fetching products...");
    // GetCatalog runs as the argument, so _productsData is filled before the product request goes
    // out and its answer can arrive.
    if (_storeController != nullptr) _storeController->FetchProducts(GetCatalog());
}

void IAPManager::OnProductsFetched(const std::vector<services::StoreProduct>& products) {
    // With the store connected, this makes IsInitialized true, and prices and purchases become
    // available.
    _areProductsFetched = true;
    std::string list;
    for (const services::StoreProduct& product : products)
        list += product.Definition.Id + " " + product.LocalizedPriceString + " | ";
    Log("Products fetched successfully: " + list);
    // The answer fills _ownedProductIds; IsInitialized does not wait for it.
    if (_storeController != nullptr) _storeController->FetchPurchases();
}

void IAPManager::OnPurchasesFetched(const services::StorePurchases& purchases) {
    // Only confirmed orders count as owned, and of these only products that the store lists as
    // non-consumable. Pending ones are merely counted in the log, as OnPurchasePending handles
    // them. IDs are added to the set and not removed, so a later answer with fewer orders does not
    // shrink it.
    for (const services::StoreOrder& order : purchases.Confirmed) {
        const std::string* productId = order.FirstProductId();
        if (productId == nullptr || _storeController == nullptr) continue;
        const services::StoreProduct* product = _storeController->GetProductById(*productId);
        if (product != nullptr && product->Definition.Type == services::StoreProductType::NonConsumable)
            _ownedProductIds.insert(*productId);
    }
    Log(fmt::format("Purchases fetched. Confirmed: {0}, Pending: {1}", purchases.Confirmed.size(), purchases.Pending.size()));
    // The same event answers the fetch at start-up and the one from RestorePurchases; the flag
    // tells them apart. It is cleared before the callback runs, so the callback may ask for
    // another restore.
    if (_isRestoring) {
        _isRestoring = false;
        Action onRestoreSuccess = std::move(_onRestoreSuccess);
        _onRestoreFailed = nullptr;
        RestoreIAPItems(onRestoreSuccess);
    }
}

void IAPManager::OnStoreDisconnected(const std::string& description) {
    // Enough to make IsInitialized false even though _areProductsFetched keeps its value; the
    // retry's InitializePurchasing resets both.
    _isStoreConnected = false;
    Warn("Store disconnected: " + description);
    RetryInitializationOnConnectivity(INITIALIZATION_TIME_OUT_SPAN_IN_MINUTES);
}

void IAPManager::OnProductsFetchFailed(const services::StoreProductFetchFailure& failure) {
    Error(fmt::format("Products fetch failed: {0} - {1}", failure.Reason, failure.Message));
    RetryInitializationOnConnectivity(INITIALIZATION_TIME_OUT_SPAN_IN_MINUTES);
}

// Starts no retry, unlike the failures before it in the chain: products are already fetched and
// buying still works. Only a waiting restore has to be told.
void IAPManager::OnPurchasesFetchFailed(const std::string& description) {
    Warn("Purchases fetch failed: " + description);
    if (_isRestoring) {
        _isRestoring = false;
        Action onRestoreFailed = std::move(_onRestoreFailed);
        _onRestoreSuccess = nullptr;
        if (onRestoreFailed) onRestoreFailed();
    }
}

// ---- restoring ----

void IAPManager::RestorePurchases(Action onRestoreSuccess, Action onRestoreFailed) {
    // A restore needs the fetched catalogue and a live controller, so it fails at once before
    // initialisation and leaves a restore already waiting untouched.
    if (!IsInitialized()) {
        Warn("RestorePurchases failed: purchasing is not initialized.");
        if (onRestoreFailed) onRestoreFailed();
        return;
    }
#if defined(LETTERBREAK_PLATFORM_IOS)
    _storeController->RestoreTransactions(
        _connections->lifetime.Guard([this, onRestoreSuccess = std::move(onRestoreSuccess),
                                      onRestoreFailed = std::move(onRestoreFailed)](bool success, std::string message) {
            // RestoreIAPItems works from _ownedProductIds as it stands at this moment; this branch
            // does not fetch the purchases again itself.
            if (success) {
                RestoreIAPItems(onRestoreSuccess);
            } else if (onRestoreFailed) {
                onRestoreFailed();
            }
            Log(fmt::format("RestorePurchases continuing: {0}, Message{1}", success ? "True" : "False", message));
        }));
#else
    // The owned list is asked again, so a purchase made on another device since start-up counts.
    _onRestoreSuccess = std::move(onRestoreSuccess);
    _onRestoreFailed = std::move(onRestoreFailed);
    // Set before the request, so an answer delivered during the call is already recognised as a
    // restore. A second restore before the answer replaces the first one's callbacks.
    _isRestoring = true;
    _storeController->FetchPurchases();
#endif
}

// Brings back the no-ads product and no other, and only when the catalogue lists it and the store
// reported it as owned. An empty noAdsId means there is nothing to look for.
void IAPManager::RestoreIAPItems(const Action& onRestoreSuccess) {
    DataScope* dataScope = GetDataScope();
    const std::string noAdsId =
        _productsData && _productsData->NoAdsProductData ? _productsData->NoAdsProductData->ID : std::string();
    if (dataScope != nullptr && !noAdsId.empty() && _ownedProductIds.count(noAdsId) > 0) {
        {
            DataScope::Booking booking(dataScope);
            dataScope->UpdatePlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY, 1);
            // Changes the count only for a player who is not yet a purchaser, so the number of
            // receipts already stored is not overwritten with 1.
            if (!dataScope->IsPlayerPurchaser()) dataScope->UpdatePlayerConfig(Keys::IAP_RECEIPT_ID_KEY, 1);
            dataScope->GetPlayerPrefsManager().Save();
        }
        AdvertisementManager::TryDestroyBanner();
    }
    // The store answered: the settings say so whether or not something came back.
    if (onRestoreSuccess) onRestoreSuccess();
}
