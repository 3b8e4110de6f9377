/*
 * Plays the platform's store inside the process, from price list to signed receipts. The usual
 * path is StartServices, Connect, FetchProducts, then Purchase, which stores a signed order and
 * raises OnPurchasePending; ConfirmPurchase moves that order from pending to confirmed. Controller
 * calls log themselves first and then answer through Later, so most conditions are judged when the
 * answer runs. The order list is shared by these steps and mirrored to a JSON file, which lets
 * unfinished orders return after a restart. Settings and scripts decide which steps fail and how a
 * purchase ends.
 */
#include "services/Store/LocalStoreService.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "engine/core/EngineLog.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/loop/Clock.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"

namespace services {
namespace {
std::atomic<IStoreService*> g_current{nullptr};

LocalStoreService& StandIn() {
    static LocalStoreService standIn;
    return standIn;
}

// The store's own signing key (Ed25519 seed). It belongs to this stand-in, which plays the
// platform's server; the game ships only the public half and cannot sign.
constexpr const char* STORE_SIGNING_KEY_BASE64 = "AaFARyVt8EKImEJdZJ6SyuKV+b1iTQh/ppEEdVcb0K0=";

// The store's console: the US price of each product it sells.
const std::map<std::string, double>& ConsolePrices() {
    static const std::map<std::string, double> prices = {
        {"coin_pack_1", 1.99},  {"coin_pack_2", 4.99},  {"coin_pack_3", 9.99}, {"coin_pack_4", 19.99},
        {"coin_pack_5", 49.99}, {"coin_pack_6", 99.99}, {"bundle_1", 4.99},    {"bundle_2", 9.99},
        {"bundle_3", 19.99},    {"bundle_4", 49.99},    {"remove_ads", 3.99},  {"starter_pack", 1.99},
    };
    return prices;
}

// Both separators are spaces that forbid a line break, so a grouped price cannot be split across
// two lines.
constexpr const char* NBSP = "\u00A0";
constexpr const char* NNBSP = "\u202F";

// One row of the price table. FormatPrice joins the parts in the order prefix, grouped whole
// units, decimal, two digits of cents, suffix.
struct StorefrontFormat {
    const char* country;
    const char* currency;
    double rate;       // local units per US dollar
    bool roundToTens;  // prices end in 9 whole units (roubles) instead of .99
    const char* prefix;
    const char* suffix;
    const char* group;    // thousands separator
    const char* decimal;  // decimal separator
};

// How each storefront writes its prices, as the platform's stores do for these countries.
constexpr StorefrontFormat STOREFRONTS[] = {
    {"US", "USD", 1.0, false, "$", "", ",", "."},          {"DE", "EUR", 0.95, false, "", "\u00A0€", ".", ","},
    {"FR", "EUR", 0.95, false, "", "\u00A0€", NNBSP, ","}, {"ES", "EUR", 0.95, false, "", "\u00A0€", ".", ","},
    {"BR", "BRL", 5.5, false, "R$\u00A0", "", ".", ","},   {"TR", "TRY", 34.0, false, "₺", "", ".", ","},
    {"RU", "RUB", 95.0, true, "", "\u00A0₽", NBSP, ","},
};

// A country without a row gets the first one, the US format, so that row must stay first in the
// table.
const StorefrontFormat& FormatOf(const std::string& country) {
    for (const StorefrontFormat& format : STOREFRONTS) {
        if (country == format.country) return format;
    }
    return STOREFRONTS[0];
}

// Turns a US dollar price into a storefront price with a customary ending. At rate 1.0 the price
// passes unchanged: 2.50 stays 2.50, while the rounding below would make it 2.99.
double LocalPrice(const StorefrontFormat& format, double usd) {
    if (format.rate == 1.0) return usd;
    // Rounds up to the next ten and steps back one: 1.99 at rate 95 is 189.05, which rises to 190
    // and becomes 189.
    if (format.roundToTens) return std::ceil(usd * format.rate / 10.0) * 10.0 - 1.0;
    // Rounds up to a whole unit and takes off one cent: 4.99 at rate 0.95 is 4.7405, which rises
    // to 5 and becomes 4.99.
    return std::ceil(usd * format.rate) - 0.01;
}

std::string FormatPrice(const StorefrontFormat& format, double value) {
    // Works in whole cents from here on. Rounding matters because 19.99 times 100 falls just under
    // 1999 in binary, and plain truncation would show 19.98.
    const auto cents = static_cast<int64_t>(std::llround(value * 100.0));
    std::string whole = std::to_string(cents / 100);
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three. For
        // "9499" that is true at i = 1, giving 9, separator, 499; the i > 0 test keeps a separator
        // from leading "189".
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += format.group;
        grouped += whole[i];
    }
    return fmt::format("{0}{1}{2}{3:02}{4}", format.prefix, grouped, format.decimal, cents % 100, format.suffix);
}

struct PkeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

// Builds the signing key from its seed. An Ed25519 raw private key is exactly 32 bytes, so text
// that does not decode to that length yields null, which Sign turns into an empty signature.
Pkey StoreKey() {
    const auto seed = engine::io::Crypto::Base64Decode(STORE_SIGNING_KEY_BASE64);
    if (!seed || seed->size() != 32) return nullptr;
    return Pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed->data(), seed->size()));
}

// Makes a fresh random key pair at each call. A signature from it is well formed but does not
// match the store's public key, which is what a forged order needs. If generation fails the key
// stays null.
Pkey ForeignKey() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (context != nullptr && EVP_PKEY_keygen_init(context) == 1) EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    return Pkey(key);
}

// Returns the Base64 signature of the message, or an empty string when there is no key or OpenSSL
// reports an error. The key stays owned by the caller.
std::string Sign(EVP_PKEY* key, const std::string& message) {
    if (key == nullptr) return {};
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // An Ed25519 signature is 64 bytes long.
    std::vector<uint8_t> signature(64);
    size_t length = signature.size();
    // The digest argument is null because Ed25519 does its own hashing, and OpenSSL requires the
    // one-shot EVP_DigestSign for it instead of the update and final calls.
    const bool ok =
        context != nullptr && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestSign(context, signature.data(), &length, reinterpret_cast<const uint8_t*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(context);
    if (!ok) return {};
    signature.resize(length);
    return engine::io::Crypto::Base64Encode(signature);
}

// Compares against ToString, so the names are spelled in one place. A new reason must be added to
// this list as well, or scripts cannot name it.
std::optional<StorePurchaseFailureReason> ReasonFromName(const std::string& name) {
    for (auto reason : {StorePurchaseFailureReason::PurchasingUnavailable, StorePurchaseFailureReason::ExistingPurchasePending,
                        StorePurchaseFailureReason::ProductUnavailable, StorePurchaseFailureReason::SignatureInvalid,
                        StorePurchaseFailureReason::UserCancelled, StorePurchaseFailureReason::PaymentDeclined,
                        StorePurchaseFailureReason::DuplicateTransaction, StorePurchaseFailureReason::Unknown}) {
        if (name == ToString(reason)) return reason;
    }
    return std::nullopt;
}

// Reads one scripted purchase outcome. "success" and unknown words match none of the tests below
// and leave the struct's default outcome; likewise an unknown reason keeps the default reason, and
// a value that is not an object gives an untouched script.
StoreOrderScript ReadScript(const nlohmann::json& json) {
    StoreOrderScript script;
    if (!json.is_object()) return script;
    const std::string outcome = json.value("outcome", std::string("success"));
    if (outcome == "fail") script.outcome = StoreOrderScript::Outcome::Fail;
    if (outcome == "deferred") script.outcome = StoreOrderScript::Outcome::Deferred;
    if (outcome == "forged") script.outcome = StoreOrderScript::Outcome::Forged;
    if (outcome == "replay") script.outcome = StoreOrderScript::Outcome::Replay;
    if (auto reason = ReasonFromName(json.value("reason", std::string()))) script.reason = *reason;
    script.details = json.value("details", std::string());
    return script;
}

// Answers in a later frame, as the platform's client does.
void Later(std::function<void()> answer) { engine::MainThreadDispatcher::Enqueue(std::move(answer)); }
}  // namespace

// These names are also what the settings file uses for a script's "reason", so renaming one
// changes what ReasonFromName accepts.
const char* ToString(StorePurchaseFailureReason reason) {
    switch (reason) {
        case StorePurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case StorePurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case StorePurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case StorePurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case StorePurchaseFailureReason::UserCancelled: return "UserCancelled";
        case StorePurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case StorePurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case StorePurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Unknown";
}

IStoreService& IStoreService::Current() {
    IStoreService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

void IStoreService::SetCurrent(IStoreService* service) { g_current = service; }

LocalStoreService::LocalStoreService() : _file("store.jsonl") {}

// ---- service ----

void LocalStoreService::StartServices(const std::string& environment, Done onDone) {
    // Comes before the failure flag is read below, so the settings file can make this very start
    // fail.
    LoadSettings();
    _file.Append({{"call", "start_services"}, {"environment", environment}});
    // A new start of the client: the orders are read again from the store's side.
    _ordersLoaded = false;
    // Copied now, so a change to the flag before the answer runs does not alter this start.
    const bool fails = _startFails;
    Later([this, environment, fails, onDone = std::move(onDone)] {
        if (!fails) {
            _environment = environment;
            _started = true;
        }
        if (onDone) onDone(fails ? std::optional<std::string>("the store's services could not start") : std::nullopt);
    });
}

// ---- controller ----

void LocalStoreService::Connect(Done onDone) {
    // Reachability is sampled at the call, but _started and _connectFails are read in the answer.
    // Connect may therefore be called before the start has answered, as long as that answer runs
    // first.
    const bool offline = _offline || !engine::net::NetworkStatus::IsReachable();
    _file.Append({{"call", "connect"}, {"offline", offline}});
    Later([this, offline, onDone = std::move(onDone)] {
        if (!_started || offline || _connectFails) {
            const std::string error = !_started ? "the store's services were not started"
                                      : offline ? "network unavailable"
                                                : "the store refused the connection";
            if (onDone) onDone(error);
            return;
        }
        // Orders are loaded and the connected flag is set before anyone is told, so the callback
        // and the event's handlers can fetch or purchase at once.
        LoadOrders();
        _connected = true;
        if (onDone) onDone(std::nullopt);
        OnStoreConnected.Invoke();
    });
}

// Adds to or refreshes the product cache, then announces the whole cache and not just this
// request. Fetching coin_pack_1 and later bundle_1 makes the second event list both.
void LocalStoreService::FetchProducts(std::vector<StoreProductDefinition> definitions) {
    _file.Append({{"call", "fetch_products"}, {"count", definitions.size()}});
    Later([this, definitions = std::move(definitions)] {
        if (!_connected || _productsFetchFails) {
            OnProductsFetchFailed.Invoke(
                StoreProductFetchFailure{!_connected ? "StoreNotConnected" : "ServiceUnavailable",
                                         !_connected ? "the store is not connected" : "the store could not list its products"});
            return;
        }
        for (const StoreProductDefinition& definition : definitions) {
            // Products the store does not sell are left out silently, without a failure event. The
            // unknown list wins even over a price given in the settings.
            if (_unknown.count(definition.Id) > 0) continue;
            double usd = 0.0;
            // A settings price replaces the console's, and can also put an id on sale that the
            // console does not list.
            if (auto it = _prices.find(definition.Id); it != _prices.end()) {
                usd = it->second;
            } else if (auto console = ConsolePrices().find(definition.Id); console != ConsolePrices().end()) {
                usd = console->second;
            } else {
                continue;
            }
            const StoreProduct product = MakeProduct(definition, usd);
            // Replaces an entry with the same id, so repeated fetches leave no duplicates and pick
            // up a changed price or storefront.
            auto existing = std::find_if(_products.begin(), _products.end(),
                                         [&](const StoreProduct& p) { return p.Definition.Id == definition.Id; });
            if (existing != _products.end()) {
                *existing = product;
            } else {
                _products.push_back(product);
            }
        }
        OnProductsFetched.Invoke(_products);
    });
}

void LocalStoreService::FetchPurchases() {
    _file.Append({{"call", "fetch_purchases"}});
    Later([this] {
        if (!_connected || _purchasesFetchFails) {
            OnPurchasesFetchFailed.Invoke(!_connected ? "the store is not connected" : "the store could not list the purchases");
            return;
        }
        // Collected into a separate list first, so handlers that change the stored orders cannot
        // disturb the loop that raises the pending events. Deferred orders go into neither group,
        // as they are not paid yet.
        StorePurchases purchases;
        for (const OrderRecord& record : _orders) {
            if (record.state == "confirmed") purchases.Confirmed.push_back(ToOrder(record));
            if (record.state == "pending") purchases.Pending.push_back(ToOrder(record));
        }
        OnPurchasesFetched.Invoke(purchases);
        // Paid orders the game never confirmed come again, so it can grant them now.
        for (const StoreOrder& order : purchases.Pending) OnPurchasePending.Invoke(order);
    });
}

// Searches only what FetchProducts has cached, so a product that was never fetched gives null even
// if the console lists it.
const StoreProduct* LocalStoreService::GetProductById(const std::string& productId) const {
    for (const StoreProduct& product : _products) {
        if (product.Definition.Id == productId) return &product;
    }
    return nullptr;
}

// The checks in the answer run in a fixed order: connection, product for sale, no open order for
// it, and only then the script. A scripted success can thus still end in one of the earlier
// failures.
void LocalStoreService::Purchase(const std::string& productId) {
    ++_purchaseCount;
    _file.Append({{"call", "purchase"}, {"product_id", productId}});
    // Taken at the call and not in the answer, so queued scripts go to purchases in call order. A
    // script is used up even when an earlier check then fails the purchase.
    const StoreOrderScript script = ScriptFor(productId);
    Later([this, productId, script] {
        const StoreProduct* product = GetProductById(productId);
        if (!_connected || _offline || !engine::net::NetworkStatus::IsReachable()) {
            Fail(productId, StorePurchaseFailureReason::PurchasingUnavailable, "the store is not reachable");
            return;
        }
        if (product == nullptr || !product->AvailableToPurchase) {
            Fail(productId, StorePurchaseFailureReason::ProductUnavailable, "the product is not for sale");
            return;
        }
        // Keeps at most one purchased order open per product. Confirmed orders do not block, so a
        // consumable can be bought again once the game has confirmed the last one.
        for (const OrderRecord& record : _orders) {
            if (record.productId == productId && (record.state == "pending" || record.state == "deferred")) {
                Fail(productId, StorePurchaseFailureReason::ExistingPurchasePending, "an order of this product is still open");
                return;
            }
        }
        switch (script.outcome) {
            case StoreOrderScript::Outcome::Fail: Fail(productId, script.reason, script.details); return;
            case StoreOrderScript::Outcome::Deferred: {
                OrderRecord record = NewPaidOrder(productId, product->Definition.Type, false);
                record.state = "deferred";
                // NewPaidOrder signs a receipt, but nothing has been paid yet. ApproveDeferred
                // signs a new one when the order is approved.
                record.receipt.clear();
                _orders.push_back(record);
                SaveOrders();
                StoreOrder order = ToOrder(record);
                // The game gets only the product id; the transaction id stays in the stored record
                // until approval.
                order.Info = {};
                OnPurchaseDeferred.Invoke(order);
                return;
            }
            // Sends the last paid order again under its old transaction id, whatever product was
            // asked for, so the game's handling of duplicates can be exercised. With no such order
            // it goes on as a normal purchase.
            case StoreOrderScript::Outcome::Replay:
                if (_lastPaidTransactionId) {
                    if (OrderRecord* last = FindOrder(*_lastPaidTransactionId)) {
                        OnPurchasePending.Invoke(ToOrder(*last));
                        return;
                    }
                }
                break;
            case StoreOrderScript::Outcome::Success:
            case StoreOrderScript::Outcome::Forged: break;
        }
        // Success and forged orders differ only in the key that signs the receipt; both are stored
        // and announced alike.
        OrderRecord record =
            NewPaidOrder(productId, product->Definition.Type, script.outcome == StoreOrderScript::Outcome::Forged);
        _orders.push_back(record);
        // On the store's side before the game hears of it: a kill from here on finds it again.
        SaveOrders();
        _lastPaidTransactionId = record.transactionId;
        OnPurchasePending.Invoke(ToOrder(record));
    });
}

// Always answers through OnPurchaseConfirmed, with Confirmed set to false when the store refuses
// or is not connected.
void LocalStoreService::ConfirmPurchase(const StoreOrder& order) {
    _file.Append({{"call", "confirm_purchase"}, {"transaction_id", order.Info.TransactionId}});
    Later([this, order] {
        StoreConfirmation confirmation{order, true, {}, {}};
        OrderRecord* record = FindOrder(order.Info.TransactionId);
        if (_confirmFails || !_connected) {
            confirmation.Confirmed = false;
            confirmation.Reason = !_connected ? "StoreNotConnected" : "ConfirmationRefused";
            confirmation.Details = "the order stays pending";
        } else if (record != nullptr && record->state == "pending") {
            // Only a pending order changes state and counts. Confirming the same order twice gets
            // a positive answer both times, but _confirmCount rises once.
            record->state = "confirmed";
            ++_confirmCount;
            SaveOrders();
        }
        OnPurchaseConfirmed.Invoke(confirmation);
    });
}

void LocalStoreService::RestoreTransactions(std::function<void(bool success, std::string message)> onDone) {
    _file.Append({{"call", "restore_transactions"}});
    Later([this, onDone = std::move(onDone)] {
        // Shares the failure switch of FetchPurchases, so "purchases_fetch_fails" makes both fail.
        const bool ok = _connected && !_purchasesFetchFails;
        if (onDone) onDone(ok, ok ? "restored" : "the store could not restore the purchases");
    });
}

// ---- settings and test hooks ----

void LocalStoreService::LoadSettings() {
    // The "store_file" setting names another settings file; without it store.json in the
    // persistent folder is used. A missing file is normal and keeps the current values.
    std::filesystem::path path = engine::io::Settings::Get("store_file");
    if (path.empty()) path = engine::io::Files::PersistentDir() / "store.json";
    if (!engine::io::Files::IsFile(path)) return;
    const auto text = engine::io::Files::ReadAllText(path);
    // Parsing runs with exceptions off: broken text gives a discarded value, which is not an
    // object and so ends in the same warning as an unreadable file.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        engine::EngineWarning(fmt::format("Store settings are not a JSON object, ignored: {0}", path.string()));
        return;
    }
    ApplySettings(json);
}

// Merges settings over the present state. A key that is absent or of the wrong type leaves its
// value alone, so {"offline": "yes"} changes nothing, and applying a second object keeps what the
// first one set.
void LocalStoreService::ApplySettings(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    auto flag = [&settings](const char* key, bool& into) {
        if (auto it = settings.find(key); it != settings.end() && it->is_boolean()) into = it->get<bool>();
    };
    flag("offline", _offline);
    flag("start_fails", _startFails);
    flag("connect_fails", _connectFails);
    flag("products_fetch_fails", _productsFetchFails);
    flag("purchases_fetch_fails", _purchasesFetchFails);
    flag("confirm_fails", _confirmFails);
    if (auto it = settings.find("storefront"); it != settings.end() && it->is_string()) _storefront = it->get<std::string>();
    if (auto it = settings.find("prices"); it != settings.end() && it->is_object()) {
        for (const auto& [id, price] : it->items()) {
            // Prices are in US dollars and are converted by MakeProduct. Zero and negative ones
            // are dropped, which leaves the console price in force.
            if (price.is_number() && price.get<double>() > 0.0) _prices[id] = price.get<double>();
        }
    }
    // Both lists only grow here; an id leaves them through ResetForTests.
    for (const auto& [key, into] : {std::pair<const char*, std::set<std::string>*>{"unknown_products", &_unknown},
                                    {"unavailable_products", &_unavailable}}) {
        if (auto it = settings.find(key); it != settings.end() && it->is_array()) {
            for (const auto& id : *it) {
                if (id.is_string()) into->insert(id.get<std::string>());
            }
        }
    }
    if (auto it = settings.find("orders"); it != settings.end() && it->is_object()) {
        for (const auto& [id, script] : it->items()) {
            // "default" is a reserved key for products without their own script, so no product can
            // use it as its id.
            if (id == "default") {
                _defaultOrder = ReadScript(script);
            } else {
                _productOrders[id] = ReadScript(script);
            }
        }
    }
}

// Picks the storefront in steps: the configured one, the device's country if the table has it, the
// device's language, then US. A device set to country AT and language de ends at DE. The
// configured value is returned unchecked, and FormatOf gives an unlisted one the US format.
std::string LocalStoreService::Storefront() const {
    if (!_storefront.empty()) return _storefront;
    const std::string& country = engine::Device::Country();
    for (const StorefrontFormat& format : STOREFRONTS) {
        if (country == format.country) return country;
    }
    static const std::map<std::string, std::string> byLanguage = {{"de", "DE"}, {"fr", "FR"}, {"es", "ES"},
                                                                  {"pt", "BR"}, {"tr", "TR"}, {"ru", "RU"}};
    auto it = byLanguage.find(engine::Device::LanguageCode());
    return it != byLanguage.end() ? it->second : "US";
}

// Replaces all non-consumable orders, whatever their state, with confirmed ones for the given ids;
// consumable orders are kept.
void LocalStoreService::SetOwnedProducts(const std::vector<std::string>& productIds) {
    // Must come first: saving without the stored orders in memory would overwrite the file and
    // lose the consumables.
    LoadOrders();
    std::erase_if(_orders, [](const OrderRecord& record) { return record.type == StoreProductType::NonConsumable; });
    for (const std::string& id : productIds) {
        OrderRecord record = NewPaidOrder(id, StoreProductType::NonConsumable, false);
        record.state = "confirmed";
        _orders.push_back(record);
    }
    SaveOrders();
}

void LocalStoreService::Disconnect(std::string description) {
    // Drops at once while the event comes later, so answers already queued that check the
    // connection see it as lost.
    _connected = false;
    _file.Append({{"call", "disconnect"}, {"description", description}});
    Later([this, description = std::move(description)] { OnStoreDisconnected.Invoke(description); });
}

// Turns the product's first deferred order into a paid one and announces it. Returns false if
// there is none.
bool LocalStoreService::ApproveDeferred(const std::string& productId) {
    for (OrderRecord& record : _orders) {
        if (record.productId != productId || record.state != "deferred") continue;
        record.state = "pending";
        // Signed now, so the purchase time in the receipt is the approval and not the first
        // request.
        record.receipt =
            SignReceipt(record.productId, record.transactionId, engine::Clock::Current().UtcNowMilliseconds(), _environment);
        SaveOrders();
        _lastPaidTransactionId = record.transactionId;
        // The order is copied into the answer, since the record may have moved or gone by the time
        // it runs.
        Later([this, order = ToOrder(record)] { OnPurchasePending.Invoke(order); });
        return true;
    }
    return false;
}

bool LocalStoreService::DeclineDeferred(const std::string& productId) {
    auto it = std::find_if(_orders.begin(), _orders.end(), [&](const OrderRecord& record) {
        return record.productId == productId && record.state == "deferred";
    });
    if (it == _orders.end()) return false;
    // A declined order is removed rather than marked, which frees the product for a new purchase.
    _orders.erase(it);
    SaveOrders();
    Fail(productId, StorePurchaseFailureReason::PaymentDeclined, "the purchase was not approved");
    return true;
}

std::vector<StoreOrder> LocalStoreService::PendingOrders() const {
    std::vector<StoreOrder> orders;
    for (const OrderRecord& record : _orders) {
        if (record.state == "pending") orders.push_back(ToOrder(record));
    }
    return orders;
}

// Clears memory only. The orders file stays on disk and is read again by the next LoadOrders, so a
// test that needs an empty store must remove it too.
void LocalStoreService::ResetForTests() {
    _environment.clear();
    _started = false;
    _connected = false;
    _ordersLoaded = false;
    _products.clear();
    _orders.clear();
    _nextTransaction = 1;
    _lastPaidTransactionId.reset();
    _nextOrders.clear();
    _defaultOrder = {};
    _productOrders.clear();
    _storefront.clear();
    _prices.clear();
    _unknown.clear();
    _unavailable.clear();
    _offline = _startFails = _connectFails = _productsFetchFails = _purchasesFetchFails = _confirmFails = false;
    _purchaseCount = 0;
    _confirmCount = 0;
}

// Builds the receipt as JSON with the payload in Base64 and a signature beside it.
std::string LocalStoreService::SignReceipt(const std::string& productId, const std::string& transactionId, int64_t purchaseTimeMs,
                                           const std::string& environment, bool forged) {
    const std::string payload = nlohmann::json{
        {"productId", productId},
        {"transactionId", transactionId},
        {"purchaseTime", purchaseTimeMs},
        {"environment",
         environment}}.dump();
    const Pkey key = forged ? ForeignKey() : StoreKey();
    // The signature covers the payload's plain JSON bytes, not this Base64 text, so a checker must
    // decode first. Carrying the exact bytes also spares it from rebuilding the JSON with the same
    // key order.
    const std::string payloadBase64 =
        engine::io::Crypto::Base64Encode(std::span(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()));
    return nlohmann::json{{"Store", "LocalStore"},
                          {"TransactionID", transactionId},
                          {"Payload", payloadBase64},
                          {"Signature", Sign(key.get(), payload)}}
        .dump();
}

// ---- private ----

void LocalStoreService::LoadOrders() {
    if (_ordersLoaded) return;
    // Set before reading, so a missing or damaged file counts as loaded and empty, and the orders
    // made since are not thrown away by another load.
    _ordersLoaded = true;
    _orders.clear();
    _nextTransaction = 1;
    const std::filesystem::path path = engine::io::Files::PersistentDir() / "services" / ORDERS_FILE_NAME;
    if (!engine::io::Files::IsFile(path)) return;
    const auto text = engine::io::Files::ReadAllText(path);
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        engine::EngineWarning(fmt::format("Store orders are damaged, starting empty: {0}", path.string()));
        return;
    }
    // The counter is stored with the orders so that numbering goes on after a restart instead of
    // starting again at 1.
    _nextTransaction = json.value("next_transaction", int64_t{1});
    if (auto it = json.find("orders"); it != json.end() && it->is_array()) {
        for (const auto& entry : *it) {
            if (!entry.is_object()) continue;
            OrderRecord record;
            record.transactionId = entry.value("transaction_id", std::string());
            record.productId = entry.value("product_id", std::string());
            // Matches the number SaveOrders writes; anything but 1 is read as a consumable.
            record.type = entry.value("type", 0) == 1 ? StoreProductType::NonConsumable : StoreProductType::Consumable;
            record.state = entry.value("state", std::string("pending"));
            record.receipt = entry.value("receipt", std::string());
            // An order without a transaction id is skipped, because FindOrder could not tell it
            // from others and it could never be confirmed.
            if (!record.transactionId.empty()) _orders.push_back(std::move(record));
        }
    }
}

// Rewrites the whole file from memory. Each change to _orders needs a call to this afterwards, or
// the next start brings back the old state.
void LocalStoreService::SaveOrders() const {
    nlohmann::json orders = nlohmann::json::array();
    for (const OrderRecord& record : _orders) {
        orders.push_back({{"transaction_id", record.transactionId},
                          {"product_id", record.productId},
                          {"type", static_cast<int>(record.type)},
                          {"state", record.state},
                          {"receipt", record.receipt}});
    }
    const nlohmann::json json = {{"next_transaction", _nextTransaction}, {"orders", orders}};
    engine::io::Files::WriteAllText(engine::io::Files::PersistentDir() / "services" / ORDERS_FILE_NAME, json.dump(1));
}

// The pointer leads into _orders, so use it before that list changes again.
LocalStoreService::OrderRecord* LocalStoreService::FindOrder(const std::string& transactionId) {
    for (OrderRecord& record : _orders) {
        if (record.transactionId == transactionId) return &record;
    }
    return nullptr;
}

// Only builds the record and advances the counter; the caller adds it to _orders and saves.
LocalStoreService::OrderRecord LocalStoreService::NewPaidOrder(const std::string& productId, StoreProductType type, bool forged) {
    static std::mt19937_64 random{std::random_device{}()};
    OrderRecord record;
    // Unique across data folders too, as the platform's order ids are.
    record.transactionId = fmt::format("LS.{0:04X}-{1:04X}-{2}", random() & 0xFFFF, random() & 0xFFFF, _nextTransaction++);
    record.productId = productId;
    record.type = type;
    record.state = "pending";
    record.receipt =
        SignReceipt(productId, record.transactionId, engine::Clock::Current().UtcNowMilliseconds(), _environment, forged);
    return record;
}

StoreOrder LocalStoreService::ToOrder(const OrderRecord& record) const {
    StoreOrder order;
    // A record without a product id gives an empty cart, for which FirstProductId returns null.
    if (!record.productId.empty()) order.CartProductIds.push_back(record.productId);
    order.Info = {record.transactionId, record.receipt};
    return order;
}

// The queue comes first and is used up one script per purchase, whichever product is bought; after
// it come the product's own script and the default, which both stay in force.
StoreOrderScript LocalStoreService::ScriptFor(const std::string& productId) {
    if (!_nextOrders.empty()) {
        StoreOrderScript script = std::move(_nextOrders.front());
        _nextOrders.pop_front();
        return script;
    }
    if (auto it = _productOrders.find(productId); it != _productOrders.end()) return it->second;
    return _defaultOrder;
}

StoreProduct LocalStoreService::MakeProduct(const StoreProductDefinition& definition, double usd) const {
    const StorefrontFormat& format = FormatOf(Storefront());
    StoreProduct product;
    product.Definition = definition;
    product.LocalizedPrice = LocalPrice(format, usd);
    product.LocalizedPriceString = FormatPrice(format, product.LocalizedPrice);
    product.IsoCurrencyCode = format.currency;
    // An unavailable product is still listed with its price, unlike an unknown one, but Purchase
    // refuses it.
    product.AvailableToPurchase = _unavailable.count(definition.Id) == 0;
    return product;
}

// The failed order carries the product id alone, with no transaction id or receipt, and nothing is
// stored for it.
void LocalStoreService::Fail(const std::string& productId, StorePurchaseFailureReason reason, std::string details) {
    StoreFailedOrder failed;
    failed.Order.CartProductIds.push_back(productId);
    failed.Reason = reason;
    failed.Details = std::move(details);
    OnPurchaseFailed.Invoke(failed);
}

}  // namespace services
