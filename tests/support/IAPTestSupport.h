#pragma once
// In-app purchases on the stand-in store: the advertisement test's data scope and frame loop,
// the shipped catalogue, the preference store on a file, and an IAPManager started on them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/IAPSystem/IAPManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/io/Files.h"
#include "engine/net/NetworkStatus.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "services/Store/LocalStoreService.h"
#include "tests/support/AdsTestSupport.h"
#include "tests/support/ShippedAssets.h"

namespace testsupport {

// What one purchase called back.
struct PurchaseOutcome {
    int successes = 0;
    int failures = 0;
    std::string productId;
    std::vector<RewardItemData> rewards;
};

class IAPTest : public AdvertisementTest {
protected:
    void SetUp() override {
        AdvertisementTest::SetUp();
        ASSERT_TRUE(engine::io::Prefs::Open(engine::io::Files::PersistentDir() / "live" / "prefs.db"));
        dataScope->InitializeManagers();
        dataScope->SetCurrentLevel(20);
        dataScope->OnIAPProductDataLoaded(
            engine::io::Files::ReadAllText(std::filesystem::path(ShippedAssetsDir()) / "iap_product_data.json"));
        engine::net::NetworkStatus::SetSimulated(true);
        store = std::make_unique<services::LocalStoreService>();
        services::IStoreService::SetCurrent(store.get());
        services::IAnalyticsService::SetCurrent(&analytics);
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();
        analytics.ClearReceived();
    }

    void TearDown() override {
        iap = nullptr;
        engine::Scene::Clear();
        engine::MainThreadDispatcher::Clear();
        services::IStoreService::SetCurrent(nullptr);
        store.reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        TavrixAnalytics::ResetForTests();
        services::IAnalyticsService::SetCurrent(nullptr);
        engine::io::Prefs::Close();
        AdvertisementTest::TearDown();
    }

    // A manager started as the application starts it; the store answers within a few frames.
    IAPManager& StartManager(bool waitForStore = true) {
        engine::GameObject& object = engine::GameObject::Create("IAPManager");
        iap = &object.AddComponent<IAPManager>();
        iap->CreateMembers(*scope);
        iap->Initialize();
        if (waitForStore) Step(8);
        return *iap;
    }

    // The process ends without a word (what it had not committed is lost) and starts again on
    // the same data folder: a new store client, a new manager.
    IAPManager& Restart() {
        engine::MainThreadDispatcher::Clear();
        if (iap != nullptr) engine::GameObject::DestroyImmediate(iap->GetGameObject());
        iap = nullptr;
        services::IStoreService::SetCurrent(nullptr);
        store = std::make_unique<services::LocalStoreService>();
        services::IStoreService::SetCurrent(store.get());
        return StartManager();
    }

    PurchaseOutcome& Buy(const std::string& productId, int frames = 4) {
        outcomes.push_back(std::make_unique<PurchaseOutcome>());
        PurchaseOutcome* outcome = outcomes.back().get();
        iap->PurchaseProduct(
            productId,
            [outcome](const std::string& id, const std::vector<RewardItemData>& rewards) {
                ++outcome->successes;
                outcome->productId = id;
                outcome->rewards = rewards;
            },
            [outcome] { ++outcome->failures; });
        Step(frames);
        return *outcome;
    }

    // Game analytics events of that name, in order.
    std::vector<nlohmann::json> GameEvents(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& record : analytics.Received()) {
            if (record.value("call", "") == "log_event" && record.value("name", "") == name) found.push_back(record);
        }
        return found;
    }
    // One parameter's value of an event record, as text.
    static std::string Parameter(const nlohmann::json& event, const std::string& key) {
        for (const auto& p : event.value("parameters", nlohmann::json::array())) {
            if (p.value("name", "") == key) return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
        }
        return "<none>";
    }

    int Coins() const { return dataScope->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)); }
    int Config(int key) const { return dataScope->GetPlayerConfig(key); }
    std::string StoredReceipt(int n) const {
        return dataScope->GetPlayerPrefsManager().GetString(DataScope::RECEIPT_PREFS_KEY + std::to_string(n));
    }

    services::LocalAnalyticsService analytics;
    std::unique_ptr<services::LocalStoreService> store;
    IAPManager* iap = nullptr;  // owned by the scene
    std::vector<std::unique_ptr<PurchaseOutcome>> outcomes;
};

}  // namespace testsupport
