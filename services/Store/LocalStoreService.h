#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/Local/JsonLinesFile.h"
#include "services/Store/IStoreService.h"

namespace services {

// How the stand-in answers one purchase.
struct StoreOrderScript {
    enum class Outcome : uint8_t {
        Success,   // paid: a pending order with a signed receipt
        Fail,      // a failed order with Reason and Details
        Deferred,  // awaiting approval until ApproveDeferred / DeclineDeferred
        Forged,    // paid, but the receipt is signed with a key that is not the store's
        Replay,    // the store sends the last paid order again instead of a new one
    };
    Outcome outcome = Outcome::Success;
    StorePurchaseFailureReason reason = StorePurchaseFailureReason::UserCancelled;
    std::string details;
};

// Stand-in platform store. It sells what the game registers at a price from its own console
// (US dollars per product id; ids it has no price for are unknown to it), written in the
// storefront's currency and format: US, DE, FR, ES, BR, TR or RU, picked from the device's
// country (or language) unless the settings name one. Answers come through the dispatcher.
//
// Orders persist in <persistent data folder>/services/store_orders.json, as a store's server
// keeps them: a paid order stays pending until the game confirms it, and every connection
// sends the pending ones again, so a purchase the game was killed before granting comes back.
//
// Receipts are JSON {"Store", "TransactionID", "Payload", "Signature"}: Payload is base64 of a
// JSON {"productId", "transactionId", "purchaseTime" (ms), "environment"}, Signature base64 of
// its Ed25519 signature by the store's own key; the game holds only the public half
// ("store_receipt_public_key" of the settings).
//
// Settings: the JSON file named by the setting "store_file", else
// <persistent data folder>/store.json when present:
//   {"storefront": "DE", "offline": false, "start_fails": false, "connect_fails": false,
//    "products_fetch_fails": false, "purchases_fetch_fails": false, "confirm_fails": false,
//    "prices": {"<product id>": 1.99}, "unknown_products": [...], "unavailable_products": [...],
//    "orders": {"default": {"outcome": "success"}, "<product id>": {"outcome": "fail",
//    "reason": "UserCancelled", "details": "..."}}}
// outcome: "success", "fail", "deferred", "forged", "replay". What it was asked is appended to
// services/store.jsonl. Main thread only.
class LocalStoreService final : public IStoreService, public IStoreController {
public:
    static constexpr const char* ORDERS_FILE_NAME = "store_orders.json";

    LocalStoreService();

    // ---- service ----
    void StartServices(const std::string& environment, Done onDone) override;
    IStoreController& Controller() override { return *this; }

    // ---- controller ----
    void Connect(Done onDone) override;
    void FetchProducts(std::vector<StoreProductDefinition> definitions) override;
    void FetchPurchases() override;
    const StoreProduct* GetProductById(const std::string& productId) const override;
    void Purchase(const std::string& productId) override;
    void ConfirmPurchase(const StoreOrder& order) override;
    void RestoreTransactions(std::function<void(bool success, std::string message)> onDone) override;

    // ---- settings and test hooks ----
    void LoadSettings();
    void ApplySettings(const nlohmann::json& settings);
    // The next purchases answer these, in order; then the product's or the default script.
    void ScriptNextOrder(StoreOrderScript script) { _nextOrders.push_back(std::move(script)); }
    void SetDefaultOrder(StoreOrderScript script) { _defaultOrder = std::move(script); }
    void SetProductOrder(const std::string& productId, StoreOrderScript script) { _productOrders[productId] = std::move(script); }
    void SetStorefront(std::string countryCode) { _storefront = std::move(countryCode); }
    std::string Storefront() const;
    void SetPrice(const std::string& productId, double usd) { _prices[productId] = usd; }
    void SetUnknownProduct(const std::string& productId) { _unknown.insert(productId); }
    void SetUnavailableProduct(const std::string& productId) { _unavailable.insert(productId); }
    void SetOffline(bool offline) { _offline = offline; }
    void SetStartFails(bool fails) { _startFails = fails; }
    void SetConnectFails(bool fails) { _connectFails = fails; }
    void SetProductsFetchFails(bool fails) { _productsFetchFails = fails; }
    void SetPurchasesFetchFails(bool fails) { _purchasesFetchFails = fails; }
    // On: confirmations are refused and paid orders stay pending.
    void SetConfirmFails(bool fails) { _confirmFails = fails; }
    // The player owns these non-consumables (bought earlier, perhaps on another device).
    void SetOwnedProducts(const std::vector<std::string>& productIds);
    // A failed restore: the store's list of purchases cannot be fetched.
    void SetRestoreFails(bool fails) { _purchasesFetchFails = fails; }
    // The connection drops now (the store reports it).
    void Disconnect(std::string description);
    // A deferred order is approved (it becomes a pending, paid order) or declined.
    bool ApproveDeferred(const std::string& productId);
    bool DeclineDeferred(const std::string& productId);

    bool IsConnected() const { return _connected; }
    const std::string& Environment() const { return _environment; }
    int PurchaseCount() const { return _purchaseCount; }
    int ConfirmCount() const { return _confirmCount; }
    std::vector<StoreOrder> PendingOrders() const;
    // Forgets scripts, settings and the connection; orders stay on disk (per data folder).
    void ResetForTests();

    // The receipt text for an order, signed by the store's key (or, forged, by another).
    static std::string SignReceipt(const std::string& productId, const std::string& transactionId, int64_t purchaseTimeMs,
                                   const std::string& environment, bool forged = false);

private:
    struct OrderRecord {
        std::string transactionId;
        std::string productId;
        StoreProductType type = StoreProductType::Consumable;
        std::string state;  // "pending", "confirmed", "deferred"
        std::string receipt;
    };

    void LoadOrders();
    void SaveOrders() const;
    OrderRecord* FindOrder(const std::string& transactionId);
    OrderRecord NewPaidOrder(const std::string& productId, StoreProductType type, bool forged);
    StoreOrder ToOrder(const OrderRecord& record) const;
    StoreOrderScript ScriptFor(const std::string& productId);
    StoreProduct MakeProduct(const StoreProductDefinition& definition, double usd) const;
    void Fail(const std::string& productId, StorePurchaseFailureReason reason, std::string details);

    JsonLinesFile _file;
    std::string _environment;
    bool _started = false;
    bool _connected = false;
    bool _ordersLoaded = false;
    std::vector<StoreProduct> _products;
    std::vector<OrderRecord> _orders;
    int64_t _nextTransaction = 1;
    std::optional<std::string> _lastPaidTransactionId;

    std::deque<StoreOrderScript> _nextOrders;
    StoreOrderScript _defaultOrder;
    std::map<std::string, StoreOrderScript> _productOrders;
    std::string _storefront;
    std::map<std::string, double> _prices;
    std::set<std::string> _unknown;
    std::set<std::string> _unavailable;
    bool _offline = false;
    bool _startFails = false;
    bool _connectFails = false;
    bool _productsFetchFails = false;
    bool _purchasesFetchFails = false;
    bool _confirmFails = false;
    int _purchaseCount = 0;
    int _confirmCount = 0;
};

}  // namespace services
