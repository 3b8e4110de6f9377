/*
 * Checks how a reward bundle adds, orders and serialises its items. One test builds bundles and
 * compares their item lists after Add, another looks at the order after Sort and at membership by
 * type, and the last reads and writes single items as JSON text. Nothing is shared between the
 * tests.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Data/RewardData.h"

TEST(RewardDataTest, AddSumsByTypeAndLeavesBothInputsAlone) {
    RewardData left{{ItemType::Coin, 50}, {ItemType::Hint, 1}};
    RewardData right{{ItemType::Coin, 20}, {ItemType::Firework, 1}, {ItemType::Coin, 5, true}};
    // Items are matched by type alone: right's two Coin entries, 20 and 5, both land in left's
    // Coin entry although the second is flagged true, so 50 + 20 + 5 = 75. Types that left lacks
    // are appended after its own.
    RewardData merged = left.Add(right);
    EXPECT_EQ(merged.RewardItemDataList(),
              (std::vector<RewardItemData>{{ItemType::Coin, 75}, {ItemType::Hint, 1}, {ItemType::Firework, 1}}));
    EXPECT_EQ(left.RewardItemDataList(), (std::vector<RewardItemData>{{ItemType::Coin, 50}, {ItemType::Hint, 1}}));
    EXPECT_EQ(right.RewardItemDataList().size(), 3u);

    // Duplicates already in this bundle stay apart; only other's items are merged into them.
    RewardData twice{{ItemType::Coin, 1}, {ItemType::Coin, 2}};
    EXPECT_EQ(twice.Add(RewardData{{ItemType::Coin, 10}}).RewardItemDataList(),
              (std::vector<RewardItemData>{{ItemType::Coin, 11}, {ItemType::Coin, 2}}));

    RewardData copy = left.Add(RewardData{});
    copy.RewardItemDataList()[0].Value = 999;
    EXPECT_EQ(left.RewardItemDataList()[0].Value, 50) << "the copy's items are its own";
}

TEST(RewardDataTest, SortPutsCoinsThenJourneyCurrencyThenLivesFirst) {
    RewardData rewards{{ItemType::Hint, 1},
                       {ItemType::Life, 2},
                       {ItemType::Firework, 3},
                       {ItemType::Coin, 10},
                       {ItemType::EndGameJourneyCurrency, 4}};
    rewards.Sort();
    const auto& list = rewards.RewardItemDataList();
    EXPECT_EQ(list[0].ItemType, ItemType::Coin);
    EXPECT_EQ(list[1].ItemType, ItemType::EndGameJourneyCurrency);
    EXPECT_EQ(list[2].ItemType, ItemType::Life);
    EXPECT_TRUE(rewards.Contains(ItemType::Firework));
    EXPECT_FALSE(rewards.Contains(ItemType::DailyDashCurrency));
}

TEST(RewardDataTest, RewardItemsReadTheirCatalogueNames) {
    auto item = JsonRecordUtility::TryParse<RewardItemData>(R"({"ItemType":4,"Value":3,"IsUnlimited":true})");
    ASSERT_TRUE(item);
    EXPECT_EQ(*item, (RewardItemData{ItemType::Hint, 3, true}));
    EXPECT_EQ(JsonRecordUtility::Serialize(RewardItemData{}), R"({"ItemType":0,"Value":0,"IsUnlimited":false})");
    // A type number that cannot be accepted makes the whole parse fail, instead of giving an item
    // with a wrong type.
    EXPECT_FALSE(JsonRecordUtility::TryParse<RewardItemData>(R"({"ItemType":300})"));
}
