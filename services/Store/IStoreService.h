#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace services {

enum class StoreProductType : int32_t { Consumable = 0, NonConsumable = 1 };

struct StoreProductDefinition {
    std::string Id;
    StoreProductType Type = StoreProductType::Consumable;
};

// A product as the store sells it in the player's storefront.
struct StoreProduct {
    StoreProductDefinition Definition;
    std::string LocalizedPriceString;  // as the storefront writes it: "1,99 €", "₺64,99"
    double LocalizedPrice = 0.0;       // the same price as a number
    std::string IsoCurrencyCode;       // "EUR"
    bool AvailableToPurchase = true;
};

struct StoreOrderInfo {
    std::string TransactionId;
    std::string Receipt;  // the store's receipt text: signed, see LocalStoreService
};

// An order: its cart's first item names the product (a damaged order may have none).
struct StoreOrder {
    std::vector<std::string> CartProductIds;
    StoreOrderInfo Info;

    const std::string* FirstProductId() const { return CartProductIds.empty() ? nullptr : &CartProductIds.front(); }
};

enum class StorePurchaseFailureReason : uint8_t {
    PurchasingUnavailable,    // no store connection (offline, not connected)
    ExistingPurchasePending,  // another purchase of the product is still open
    ProductUnavailable,       // unknown to the store or not for sale
    SignatureInvalid,         // the store could not sign the order
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
const char* ToString(StorePurchaseFailureReason reason);

struct StoreFailedOrder {
    StoreOrder Order;
    StorePurchaseFailureReason Reason = StorePurchaseFailureReason::Unknown;
    std::string Details;
};

// The answer to a confirmation: the order is finished, or the store could not finish it (the
// order stays pending and comes again after the next connection).
struct StoreConfirmation {
    StoreOrder Order;
    bool Confirmed = true;
    std::string Reason;
    std::string Details;
};

struct StoreProductFetchFailure {
    std::string Reason;
    std::string Message;
};

// Existing purchases: the finished ones (owned non-consumables and consumed history) and those
// still pending (paid, not yet confirmed by the game).
struct StorePurchases {
    std::vector<StoreOrder> Confirmed;
    std::vector<StoreOrder> Pending;
};

// The platform's store controller: one per process. Every answer and event comes on the main
// thread, in a later frame than the call that caused it.
class IStoreController {
public:
    using Done = std::function<void(std::optional<std::string> error)>;

    virtual ~IStoreController() = default;

    virtual void Connect(Done onDone) = 0;
    virtual void FetchProducts(std::vector<StoreProductDefinition> definitions) = 0;
    virtual void FetchPurchases() = 0;
    // The fetched product, or null when the store does not know it; valid until the next fetch.
    virtual const StoreProduct* GetProductById(const std::string& productId) const = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void ConfirmPurchase(const StoreOrder& order) = 0;
    // iOS and macOS: asks the store to send the finished purchases again.
    virtual void RestoreTransactions(std::function<void(bool success, std::string message)> onDone) = 0;

    engine::Event<> OnStoreConnected;
    engine::Event<std::string> OnStoreDisconnected;  // description
    engine::Event<std::vector<StoreProduct>> OnProductsFetched;
    engine::Event<StoreProductFetchFailure> OnProductsFetchFailed;
    engine::Event<StorePurchases> OnPurchasesFetched;
    engine::Event<std::string> OnPurchasesFetchFailed;  // description
    engine::Event<StoreOrder> OnPurchasePending;        // paid: grant, then confirm
    engine::Event<StoreConfirmation> OnPurchaseConfirmed;
    engine::Event<StoreFailedOrder> OnPurchaseFailed;
    engine::Event<StoreOrder> OnPurchaseDeferred;  // awaiting approval (a parent, a slow payment)
};

// The in-app store service.
class IStoreService {
public:
    virtual ~IStoreService() = default;

    // Starts the store's services core in an environment ("test" or "production"); onDone runs
    // on the main thread with an error text when the start failed.
    virtual void StartServices(const std::string& environment, IStoreController::Done onDone) = 0;
    virtual IStoreController& Controller() = 0;

    static IStoreService& Current();
    static void SetCurrent(IStoreService* service);  // nullptr restores the stand-in
};

}  // namespace services
