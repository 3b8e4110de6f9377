/*
 * Feeds product catalogue JSON to a data scope, or straight to its reader, and checks what the
 * product lists then hold. Text handed to OnIAPProductDataLoaded is parsed into one catalogue
 * object, and GetIAPProductDataList picks a group out of it as a list of pointers to that object's
 * products. A later load replaces the earlier catalogue, so lists are fetched again after it. The
 * last test starts a scope on the shipped assets and holds their catalogue to the layout of reward
 * items and prices written out there.
 */
#include <cstdlib>

#include "DataScope/IAPProductDataReader.h"
#include "DataScope/PlayerPrefsManager.h"
#include "engine/io/Files.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/support/PersistenceTestSupport.h"
#include "tests/support/ShippedAssets.h"

using IAPCatalogueTest = PersistenceTest;
using engine::io::Prefs;

namespace {
// The entries differ in shape on purpose: coin_pack_2 leaves out IsUnlimited, remove_ads has no
// RewardItemData at all, and starter_pack has an empty one. The bundle list is present but empty.
constexpr const char* ALL_GROUPS = R"({
  "iap_product_pack_data_list": [
    {"ID": "coin_pack_1", "Type": 0, "RewardItemData": [{"ItemType": 1, "Value": 500, "IsUnlimited": false}], "DefaultPrice": "$1.99"},
    {"ID": "coin_pack_2", "Type": 0, "RewardItemData": [{"ItemType": 1, "Value": 1200}], "DefaultPrice": "$4.99"}
  ],
  "iap_product_bundle_data_list": [],
  "no_ads_product_data": {"ID": "remove_ads", "Type": 1, "DefaultPrice": "$3.99"},
  "starter_pack_product_data": {"ID": "starter_pack", "Type": 1, "RewardItemData": [], "DefaultPrice": "$1.99"}
})";
}

TEST_F(IAPCatalogueTest, EveryGroupIsEmptyUntilACatalogueIsRead) {
    auto scope = MakeDataScope();
    // The cast value 9 is none of the four groups named here, so an unknown group must also give
    // an empty list.
    for (auto group : {IAPGroupType::Pack, IAPGroupType::Bundle, IAPGroupType::NoAdsProduct, IAPGroupType::StarterPackProduct,
                       static_cast<IAPGroupType>(9)}) {
        EXPECT_TRUE(scope->GetIAPProductDataList(group).empty());
    }
    // No text and empty text take the same path, which is why the one message is counted twice.
    scope->OnIAPProductDataLoaded(std::nullopt);
    scope->OnIAPProductDataLoaded(std::string());
    EXPECT_EQ(Logged("[Error][DataScope]: IAP product data JSON is null or empty."), 2);
    // This is well-formed JSON with a number where a list belongs, so it gets past the empty check
    // and is turned down by the parser with the other message.
    scope->OnIAPProductDataLoaded(std::string("{\"iap_product_pack_data_list\": 3}"));
    EXPECT_FALSE(scope->GetIAPProductDataJsonObject());
    EXPECT_EQ(Logged("IAP product data JSON could not be read: "), 1);
}

TEST_F(IAPCatalogueTest, GroupsAreNewListsOfTheCataloguesOwnProducts) {
    auto scope = MakeDataScope();
    scope->OnIAPProductDataLoaded(std::string(ALL_GROUPS));
    auto first = scope->GetIAPProductDataList(IAPGroupType::Pack);
    auto second = scope->GetIAPProductDataList(IAPGroupType::Pack);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->ID, "coin_pack_1");
    EXPECT_EQ(first[1]->RewardItemData->at(0), (RewardItemData{ItemType::Coin, 1200}));
    EXPECT_NE(&first, &second);
    // The lists hold pointers, so they compare equal when both calls point at the same products,
    // not when the products merely look alike.
    EXPECT_EQ(first, second) << "the same product objects";
    EXPECT_TRUE(scope->GetIAPProductDataList(IAPGroupType::Bundle).empty());
    auto noAds = scope->GetIAPProductDataList(IAPGroupType::NoAdsProduct);
    ASSERT_EQ(noAds.size(), 1u);
    EXPECT_EQ(noAds[0]->Type, ProductType::NonConsumable);
    // A member missing from the JSON stays unset, which differs from the empty list that
    // starter_pack carries.
    EXPECT_FALSE(noAds[0]->RewardItemData);

    // The new text names the pack list alone. The products of the first load must go with it
    // rather than stay behind in the groups it does not mention.
    scope->OnIAPProductDataLoaded(std::string(R"({"iap_product_pack_data_list":[]})"));
    EXPECT_TRUE(scope->GetIAPProductDataList(IAPGroupType::NoAdsProduct).empty());
    EXPECT_TRUE(scope->GetIAPProductDataList(IAPGroupType::StarterPackProduct).empty());
}

TEST_F(IAPCatalogueTest, MemberNamesIgnoreCaseAndKindsMayBeNamed) {
    // The two raw strings join into one JSON text. Kinds are given by name here, where ALL_GROUPS
    // gives them as numbers: "NonConsumable" reads as the same type as 1.
    auto catalogue = IAPProductDataReader::Read(R"({"NO_ADS_PRODUCT_DATA":{"id":"remove_ads","type":"NonConsumable",)"
                                                R"("rewardItemData":[{"itemtype":"Coin","value":5}],"defaultprice":"$3.99"}})");
    ASSERT_TRUE(catalogue);
    ASSERT_TRUE(catalogue->NoAdsProductData);
    EXPECT_EQ(catalogue->NoAdsProductData->ID, "remove_ads");
    EXPECT_EQ(catalogue->NoAdsProductData->Type, ProductType::NonConsumable);
    EXPECT_EQ(catalogue->NoAdsProductData->RewardItemData->at(0), (RewardItemData{ItemType::Coin, 5}));
    // One unknown kind name fails the whole read, not just the product it stands in.
    EXPECT_FALSE(IAPProductDataReader::Read(R"({"no_ads_product_data":{"Type":"Gift"}})"));
}

TEST_F(IAPCatalogueTest, TheShippedCatalogueHasEveryGroup) {
    const std::string assetsDir = testsupport::ShippedAssetsDir();
    ASSERT_FALSE(assetsDir.empty());
    const char* assets = assetsDir.c_str();
    // The assets directory and the stored level must both be in place before Initialize runs,
    // because the start-up reads them.
    engine::io::Files::SetAssetsDir(assets);
    Prefs::SetInt("c_281", 23);
    auto scope = MakeDataScope(false);
    // The whole start-up of the scope runs within its first step.
    engine::RoutineScheduler::Start(scope->GetPlayerPrefsManager(), scope->Initialize(nullptr));
    // The directory is a global setting, so it is cleared again once the start-up is done. The
    // checks below work on the catalogue already in memory.
    engine::io::Files::SetAssetsDir({});
    ASSERT_TRUE(scope->GetIAPProductDataJsonObject());
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 200);
    // Calling an unset hook would throw, so the test stops here if the start-up has not installed
    // it.
    ASSERT_TRUE(TavrixAnalytics::GetLevel);
    EXPECT_EQ(TavrixAnalytics::GetLevel(), 23);

    auto packs = scope->GetIAPProductDataList(IAPGroupType::Pack);
    auto bundles = scope->GetIAPProductDataList(IAPGroupType::Bundle);
    EXPECT_GE(packs.size(), 3u);
    EXPECT_GE(bundles.size(), 2u);
    // An ASSERT, since the starter pack is taken by index 0 further down.
    ASSERT_EQ(scope->GetIAPProductDataList(IAPGroupType::NoAdsProduct).size(), 1u);
    ASSERT_EQ(scope->GetIAPProductDataList(IAPGroupType::StarterPackProduct).size(), 1u);
    for (const auto* product : packs) {
        EXPECT_EQ(product->Type, ProductType::Consumable);
        ASSERT_TRUE(product->RewardItemData && !product->RewardItemData->empty()) << product->ID;
        EXPECT_EQ(product->RewardItemData->front().ItemType, ItemType::Coin) << "a pack's first item is its coins";
    }
    // The starter pack is held to the same layout as a bundle: coins, hints and fireworks as its
    // first three items, in that order.
    auto shownAsBundle = bundles;
    shownAsBundle.push_back(scope->GetIAPProductDataList(IAPGroupType::StarterPackProduct)[0]);
    for (const auto* product : shownAsBundle) {
        ASSERT_TRUE(product->RewardItemData && product->RewardItemData->size() >= 3) << product->ID;
        EXPECT_EQ(product->RewardItemData->at(0).ItemType, ItemType::Coin) << product->ID;
        EXPECT_EQ(product->RewardItemData->at(1).ItemType, ItemType::Hint) << product->ID;
        EXPECT_EQ(product->RewardItemData->at(2).ItemType, ItemType::Firework) << product->ID;
    }
    for (auto group : {IAPGroupType::Pack, IAPGroupType::Bundle, IAPGroupType::NoAdsProduct, IAPGroupType::StarterPackProduct}) {
        for (const auto* product : scope->GetIAPProductDataList(group)) {
            EXPECT_GT(product->DefaultPrice.size(), 1u) << product->ID;
            // substr(1) drops a currency sign of one byte, so "$1.99" becomes "1.99". std::stod
            // throws when no number starts there.
            EXPECT_NO_THROW((void)std::stod(product->DefaultPrice.substr(1))) << product->ID;
        }
    }
}
