/*
 * Fills and empties the extra-word reward meter and watches which step of the remote list applies.
 * Words are registered until the step is full, further ones are refused, and collecting pays
 * coins, empties the meter and raises the count of rewards collected. That count, kept in the
 * player config, picks the next step. The service and the checks share one DataScope, so coins and
 * count are read back from where the service puts them.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Data/ItemType.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "tests/support/PersistenceTestSupport.h"

namespace {

class ExtraWordServiceTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        data = MakeDataScope();
        service.Bind(data.get(), &objectives);
    }
    int Coins() const { return data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)); }
    // Registers words until one is refused, which happens once the step is full, so the loop works
    // for a step of any length.
    void Fill() {
        while (service.RegisterExtraWordCollected()) {}
    }

    std::unique_ptr<DataScope> data;
    ObjectiveService objectives;
    ExtraWordService service;
};

}  // namespace

TEST_F(ExtraWordServiceTest, TheMeterStopsAtAFullStepAndTheLastStepRepeats) {
    // The numbers below rest on these default steps, each written as words needed and coins paid.
    ASSERT_EQ(RemoteValues::ExtraWordCollectLevels, (std::vector<ExtraWordCollectLevel>{{5, 10}, {5, 10}, {10, 20}}));
    int changes = 0;
    service.OnProgressChanged.SubscribeForever([&] { ++changes; });

    for (int i = 0; i < 5; ++i) EXPECT_TRUE(service.RegisterExtraWordCollected());
    EXPECT_FALSE(service.RegisterExtraWordCollected()) << "the sixth word is not counted";
    EXPECT_EQ(service.GetCurrentProgress(), 5);
    EXPECT_TRUE(service.CanCollectReward());

    const int coins = Coins();
    EXPECT_TRUE(service.TryCollectReward(true));
    EXPECT_EQ(Coins(), coins + 20) << "doubled after an advertisement";
    // Five words were counted and one reward collected, yet there is a single event, so counting a
    // word does not raise one each time.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(service.GetCurrentProgress(), 0);
    EXPECT_FALSE(service.TryCollectReward(false)) << "an empty step pays nothing";

    Fill();
    EXPECT_TRUE(service.TryCollectReward(false));
    // Two rewards are collected, so the third step, 10 words for 20 coins, applies. The second and
    // third rounds are past the end of the list and must find the same step again.
    for (int reward = 0; reward < 3; ++reward) {
        EXPECT_EQ(service.GetTotalProgress(), 10);
        EXPECT_EQ(service.GetReward(), 20);
        Fill();
        EXPECT_TRUE(service.TryCollectReward(false));
    }
    // One doubled reward, one plain and three in the loop: a doubled reward counts once.
    EXPECT_EQ(data->GetPlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY), 5);
}

TEST_F(ExtraWordServiceTest, StepsOfTheRemoteListDecideWhatCounts) {
    // With no steps at all the meter needs one word and pays no coins, but the collection still
    // counts.
    RemoteValues::ExtraWordCollectLevels.clear();
    EXPECT_EQ(service.GetTotalProgress(), 1);
    EXPECT_TRUE(service.RegisterExtraWordCollected());
    const int coins = Coins();
    EXPECT_TRUE(service.TryCollectReward(false));
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(data->GetPlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY), 1);

    // A configured step needing no words (or fewer) needs what the built-in step at its place
    // needs (5, 5, then 10 for ever) instead of holding the meter for good.
    RemoteValues::ExtraWordCollectLevels = {{0, 50}, {-3, 60}};
    // Back to the first step, so that the {0, 50} entry is the one in force.
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY, 0);
    EXPECT_EQ(service.GetTotalProgress(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(service.RegisterExtraWordCollected());
    EXPECT_FALSE(service.RegisterExtraWordCollected()) << "full until collected";
    const int before = Coins();
    EXPECT_TRUE(service.TryCollectReward(false));
    EXPECT_EQ(Coins(), before + 50);
    EXPECT_EQ(service.GetTotalProgress(), 5);
    // Only the word count is replaced by the built-in one; the coins stay as configured, 50 for
    // the first step and 60 for the second.
    EXPECT_EQ(service.GetReward(), 60);
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY, 7);
    EXPECT_EQ(service.GetTotalProgress(), 10) << "the last built-in step repeats";
}
